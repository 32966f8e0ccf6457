// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The frame on Windows, which the system draws and Qt measures.

#include "gui/frame_fit.h"

#include <QWidget>
#include <QWindow>

#include <windows.h>

#include <dwmapi.h>

bool FrameFit::Placeable()
{
    return true;
}

bool FrameFit::FrameKnownOnShow()
{
    return false; // the system tells it in the messages below
}

bool FrameFit::FrameKnownBeforeShow()
{
    return false;
}

bool FrameFit::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // Messages after which the frame may have come or changed: the window shown or hidden,
    // its place, style or resolution changed.
    // internalWinId(): winId() would create the window again while it is being created.
    const WId window = Window->internalWinId();
    const auto *msg = static_cast<const MSG *>(message);
    if (eventType != "windows_generic_MSG" || !window ||
        msg->hwnd != reinterpret_cast<HWND>(window))
        return false;
    switch (msg->message) {
    case WM_SHOWWINDOW:
        Mapped = msg->wParam != FALSE;
        Schedule();
        break;
    case WM_WINDOWPOSCHANGED:
    case WM_STYLECHANGED:
    case WM_DPICHANGED:
        Schedule();
        break;
    default:
        break;
    }
    return false;
}

// The frame as the screen shows it, in the window's pixels: where Windows keeps invisible borders
// around a window for resizing (Windows 10 and later), without them, as the desktop window
// manager bounds it; else the whole window. Qt's own guess at those borders is wrong wherever
// they are drawn, as Wine draws them.
std::optional<QMargins> FrameFit::Frame() const
{
    const QWindow *window = Window->windowHandle();
    const WId id = Window->internalWinId();
    if (!window || !id)
        return std::nullopt;
    const auto hwnd = reinterpret_cast<HWND>(id);
    RECT outer{}, client{};
    POINT origin{0, 0};
    if (FAILED(DwmGetWindowAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &outer, sizeof outer)) &&
        !GetWindowRect(hwnd, &outer))
        return std::nullopt;
    if (!GetClientRect(hwnd, &client) || !ClientToScreen(hwnd, &origin))
        return std::nullopt;
    const qreal ratio = window->devicePixelRatio();
    auto logical = [ratio](LONG pixels) { return qRound(pixels / ratio); };
    return QMargins(logical(origin.x - outer.left), logical(origin.y - outer.top),
                    logical(outer.right - origin.x - client.right),
                    logical(outer.bottom - origin.y - client.bottom));
}
