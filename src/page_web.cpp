// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "page_web.h"

#include <QWindow>

#include <string>

using emscripten::val;

val QtShadowRoot()
{
    // The one screen: the program has one window, on the one element the page gives Qt.
    const val host =
        val::global("document").call<val>("getElementById", std::string("qt-shadow-container"));
    return host.isNull() ? val::undefined() : host["shadowRoot"];
}

val WindowElement(const QWindow *window)
{
    const val root = QtShadowRoot();
    if (!window || root.isUndefined() || root.isNull())
        return val::undefined();
    // Qt names each window's element by the window's id.
    const val element = root.call<val>(
        "getElementById",
        "qt-window-" + std::to_string(static_cast<unsigned long long>(window->winId())));
    return element.isNull() ? val::undefined() : element;
}
