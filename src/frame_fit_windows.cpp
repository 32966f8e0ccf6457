// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The frame on Windows, which the system draws and Qt measures.

#include "frame_fit.h"

#include <QWidget>
#include <QWindow>

#include <windows.h>

bool FrameFit::Placeable()
{
    return true;
}

bool FrameFit::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // Messages after which the frame may have come or changed: the window shown or hidden,
    // its place, style or resolution changed.
    if (eventType != "windows_generic_MSG" || !Window->windowHandle())
        return false;
    const auto *msg = static_cast<const MSG *>(message);
    if (msg->hwnd != reinterpret_cast<HWND>(Window->windowHandle()->winId()))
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

std::optional<QMargins> FrameFit::Frame() const
{
    const QWindow *window = Window->windowHandle();
    if (!window)
        return std::nullopt;
    return window->frameMargins();
}
