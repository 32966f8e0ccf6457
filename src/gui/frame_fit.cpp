// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/frame_fit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

FrameFit::FrameFit(QWidget *window, QSize outerSize, QPoint outerPosition, QSize layoutSize)
    : QObject(window), Window(window), OuterSize(outerSize), OuterPosition(outerPosition),
      LayoutSize(layoutSize)
{
    // After Qt has handled the event itself, so that it knows the new frame; once for a burst.
    PendingFit.setSingleShot(true);
    PendingFit.setInterval(0);
    connect(&PendingFit, &QTimer::timeout, this, &FrameFit::Fit);
    window->installEventFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

FrameFit::~FrameFit()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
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
        // stays as it is for as long as the window stays away from the fit. (Until the window
        // is mapped, a window manager may still apply the size it was first given, after the
        // fit.) A report that has the window back at the fit shows that it was not moved, or
        // moved back: a busy window manager may report an old place late, after the fit.
        if (event->spontaneous() && FittedFrame && Frame() == FittedFrame) {
            if (Fits())
                UserPlaced = false;
            else if (SeenFitted && !Requested)
                UserPlaced = true;
        }
        if (Requested && Fits())
            Requested = false;
        break;
    case QEvent::Show:
        // Where Qt draws the frame, it is known once the window shows.
        if (FrameKnownOnShow()) {
            Mapped = true;
            // Fitted before it is first drawn, where it can be: laid out and drawn once.
            if (FrameKnownBeforeShow())
                Fit();
            Schedule();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void FrameFit::Schedule()
{
    if (!PendingFit.isActive())
        PendingFit.start();
}

QSize FrameFit::ClientSize(QMargins frame) const
{
    // On Wayland a window that Qt draws no frame for has the compositor's (KDE's, sway's),
    // whose size no client is told: the client then holds the layout with its own margins,
    // not a strip of the outer size's frame allowance below and beside it.
    if (!Placeable() && frame.isNull())
        return LayoutSize;
    return OuterSize.shrunkBy(frame).expandedTo(LayoutSize);
}

QRect FrameFit::Reported() const
{
    const QWindow *window = Window->windowHandle();
    return window ? window->geometry() : Window->geometry();
}

bool FrameFit::Fits() const
{
    const std::optional<QMargins> frame = Frame();
    const QRect client = Reported();
    return !frame || (client.size() == ClientSize(*frame) &&
                      (!Placeable() ||
                       client.topLeft() - QPoint(frame->left(), frame->top()) == OuterPosition));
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
        const QRect client = Reported();
        if (UserPlaced && FittedFrame && client.size() == ClientSize(*FittedFrame) &&
            (!Placeable() || client.topLeft() - QPoint(frame.left(), frame.top()) == OuterPosition))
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
    // The widget takes the place last reported first (no request: the window has it), so
    // that what is asked next is asked of the window system (Reported).
    if (Window->geometry() != Reported())
        Window->setGeometry(Reported());
    Window->resize(ClientSize(frame));
    if (Placeable()) {
        const QPoint client = OuterPosition + QPoint(frame.left(), frame.top());
        // move() places Qt's idea of the frame
        Window->move(client - (Window->geometry().topLeft() - Window->pos()));
    }
}
