// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/web/page.h"

#include <QObject>
#include <QTimer>
#include <QWindow>

#include <string>

using emscripten::val;

// Elements are looked up by id on each call and no handle is kept, so one made later is found by
// the next call. The result can also be null, where the host has no open shadow root, so callers
// test for both.
val QtShadowRoot()
{
    // The one screen: the program has one window, on the one element the page gives Qt.
    const val host =
        val::global("document").call<val>("getElementById", std::string("qt-shadow-container"));
    return host.isNull() ? val::undefined() : host["shadowRoot"];
}

// Searches from the shadow root, as the document's own getElementById does not see into a shadow
// tree. A winId of 3 looks for "qt-window-3"; a miss becomes undefined, so callers need only that
// one test.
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

namespace {

val LiveRegion(const std::string &id)
{
    const val document = val::global("document");
    val region = document.call<val>("getElementById", id);
    if (region.isNull()) {
        region = document.call<val>("createElement", std::string("div"));
        region.set("id", id);
        region.call<void>("setAttribute", std::string("role"), std::string("status"));
        region.call<void>("setAttribute", std::string("aria-live"), std::string("polite"));
        // Clipped, not display:none, which would hide the region from screen readers too.
        region.call<void>("setAttribute", std::string("style"),
                          std::string("position:absolute;width:1px;height:1px;overflow:hidden;"
                                      "clip-path:inset(50%);white-space:nowrap"));
        document["body"].call<void>("appendChild", region);
    }
    return region;
}

} // namespace

void SayInThePage(const std::string &region, const std::string &text, QObject *context)
{
    LiveRegion(region).set("textContent", std::string());
    // The strings are captured by copy, as the caller's may be gone when the timer fires. If
    // context is destroyed first, nothing is said; of two calls made before the timers run, the
    // later text stands.
    QTimer::singleShot(0, context, [region, text] { LiveRegion(region).set("textContent", text); });
}
