// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "frame_fit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>

FrameFit::FrameFit(QWidget *window, QSize outerSize, QPoint outerPosition)
    : QObject(window), Window(window), OuterSize(outerSize), OuterPosition(outerPosition)
{
    // After Qt has handled the event itself, so that it knows the new frame; once for a burst.
    Due.setSingleShot(true);
    Due.setInterval(0);
    connect(&Due, &QTimer::timeout, this, &FrameFit::Fit);
    window->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FrameFit::~FrameFit()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool FrameFit::Placeable()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool FrameFit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != Window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // Moved or resized through the window manager once the user has seen it fitted, in the
        // frame it was fitted for and not on the fit's own request: the user's doing, which
        // stays as it is from then on. (Until the window is mapped, a window manager may still
        // apply the size it was first given, after the fit.)
        if (event->spontaneous() && SeenFitted && !Requested && FittedFrame && !Fits() &&
            Frame() == FittedFrame)
            UserPlaced = true;
        if (Requested && Fits())
            Requested = false;
        break;
    case QEvent::Show:
        // On Wayland the frame, where Qt draws it, is known once the window shows.
        if (!Placeable()) {
            Mapped = true;
            Schedule();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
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

void FrameFit::Schedule()
{
    if (!Due.isActive())
        Due.start();
}

bool FrameFit::Fits() const
{
    const std::optional<QMargins> frame = Frame();
    return !frame ||
           (Window->size() == OuterSize.shrunkBy(*frame) &&
            (!Placeable() ||
             Window->geometry().topLeft() - QPoint(frame->left(), frame->top()) == OuterPosition));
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

void FrameFit::Fit()
{
    if (!Window->windowHandle() || !Window->isVisible())
        return;
    const std::optional<QMargins> known = Frame();
    if (!known)
        return;
    const QMargins frame = *known;
    if (frame != FittedFrame) {
        // The window manager may move the client to suit a new frame before it publishes the
        // frame, and that move then passed for the user's. It was not, if the client kept the
        // size it was fitted to and the new frame stands where the fitted one stood.
        if (UserPlaced && FittedFrame && Window->size() == OuterSize.shrunkBy(*FittedFrame) &&
            (!Placeable() ||
             Window->geometry().topLeft() - QPoint(frame.left(), frame.top()) == OuterPosition))
            UserPlaced = false;
        FittedFrame = frame;
        Tries = 0;
    }
    if (UserPlaced)
        return;
    if (Fits()) {
        Requested = false;
        SeenFitted = SeenFitted || Mapped;
        return;
    }
    if (Tries >= MaxTries) // a window manager that will not have it
        return;
    ++Tries;
    Requested = true;
    Window->resize(OuterSize.shrunkBy(frame));
    if (Placeable()) {
        const QPoint client = OuterPosition + QPoint(frame.left(), frame.top());
        // move() places Qt's idea of the frame
        Window->move(client - (Window->geometry().topLeft() - Window->pos()));
    }
}
