// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where a window stands in the browser's page. Qt draws its windows into elements of a shadow
// tree of its own, under the element the page gave it; the program's web units reach the
// window there, to style its frame and to keep a mirror of its controls for assistive
// technology.

#include <emscripten/val.h>

#include <string>

class QObject;
class QWindow;

/// The root of the shadow tree Qt draws its windows into (undefined before Qt made it).
emscripten::val QtShadowRoot();

/// The element of window's frame, title bar and client (undefined where there is none).
emscripten::val WindowElement(const QWindow *window);

/// Says text to a screen reader through the page's live region of the given id, made where the
/// page has none: heard, not seen. The region is emptied first and filled once context's
/// events have run, so that the same words told twice are said twice.
void SayInThePage(const std::string &region, const std::string &text, QObject *context);
