// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The frame on X11, as the window manager publishes it, and on Wayland, as Qt draws it.

#include "gui/frame_fit.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

bool FrameFit::Placeable()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool FrameFit::FrameKnownOnShow()
{
    return !Placeable(); // on Wayland; X11's window manager publishes it later
}

bool FrameFit::FrameKnownBeforeShow()
{
    return false; // a Wayland compositor's frame comes with the mapped surface
}

bool FrameFit::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // X11 events after which the frame may have come or changed: the window mapped,
    // reparented into a frame, configured, or a property (_NET_FRAME_EXTENTS) changed.
    if (eventType != "xcb_generic_event_t" || !Window->windowHandle())
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    xcb_window_t window = XCB_WINDOW_NONE;
    const unsigned type = event->response_type & 0x7f;
    switch (type) {
    case XCB_MAP_NOTIFY:
        window = static_cast<const xcb_map_notify_event_t *>(message)->window;
        break;
    case XCB_UNMAP_NOTIFY:
        window = static_cast<const xcb_unmap_notify_event_t *>(message)->window;
        break;
    case XCB_REPARENT_NOTIFY:
        window = static_cast<const xcb_reparent_notify_event_t *>(message)->window;
        break;
    case XCB_CONFIGURE_NOTIFY:
        window = static_cast<const xcb_configure_notify_event_t *>(message)->window;
        break;
    case XCB_PROPERTY_NOTIFY:
        window = static_cast<const xcb_property_notify_event_t *>(message)->window;
        break;
    default:
        return false;
    }
    if (window == xcb_window_t(Window->windowHandle()->winId())) {
        if (type == XCB_MAP_NOTIFY || type == XCB_UNMAP_NOTIFY)
            Mapped = type == XCB_MAP_NOTIFY;
        Schedule();
    }
    return false;
}

// The frame around the client area, in the window's pixels: on X11 as the window manager
// publishes it (_NET_FRAME_EXTENTS, which is all zeros for a window without decorations); a
// frame that it does not publish, such as one with invisible shadows, cannot be measured and
// is unknown. On Wayland, Qt's own (none where the compositor draws the frame).
std::optional<QMargins> FrameFit::Frame() const
{
    const QWindow *window = Window->windowHandle();
    if (!window)
        return std::nullopt;
    if (!Placeable())
        return window->frameMargins();
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return std::nullopt;
    xcb_connection_t *connection = x11->connection();
    static const QByteArray name = QByteArrayLiteral("_NET_FRAME_EXTENTS");
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, std::uint16_t(name.size()), name.data()),
        nullptr);
    if (!atom)
        return std::nullopt;
    xcb_get_property_reply_t *property =
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, xcb_window_t(window->winId()),
                                                atom->atom, XCB_ATOM_CARDINAL, 0, 4),
                               nullptr);
    std::free(atom);
    std::optional<QMargins> frame;
    if (property && property->format == 32 && xcb_get_property_value_length(property) == 16) {
        const auto *extents = static_cast<const std::uint32_t *>(xcb_get_property_value(property));
        const qreal ratio = window->devicePixelRatio();
        auto logical = [ratio](std::uint32_t pixels) { return qRound(pixels / ratio); };
        frame = QMargins(logical(extents[0]), logical(extents[2]), logical(extents[1]),
                         logical(extents[3])); // left, right, top, bottom as published
    }
    std::free(property);
    return frame;
}
