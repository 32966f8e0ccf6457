// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/touch_cancel.h"

#include <QAbstractButton>
#include <QEvent>
#include <QList>
#include <QWidget>
#include <QWindow>

TouchCancel::TouchCancel(QWidget *window) : QObject(window), Window(window)
{
    window->installEventFilter(this);
}

bool TouchCancel::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends a touch's cancel to the native window (and to widgets that take touches, which
    // none here does): watched from when the window has one.
    if (watched == Window &&
        (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show)) {
        QWindow *native = Window->windowHandle();
        if (native && native != Watched) {
            if (Watched)
                Watched->removeEventFilter(this);
            Watched = native;
            native->installEventFilter(this);
        }
    } else if (watched == Watched && event->type() == QEvent::TouchCancel) {
        const QList<QAbstractButton *> buttons = Window->findChildren<QAbstractButton *>();
        for (QAbstractButton *button : buttons)
            if (button->isDown())
                button->setDown(false);
    }
    return QObject::eventFilter(watched, event);
}
