// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A touch that the system or the browser takes over (a gesture, a notification, the start of a
// scroll) ends in a cancel, not a release. Qt then releases the mouse button that it made of
// the touch, at the place of the press: to a button, a release like any other, which clicks it.
// A cancelled touch is no click, and no tick: the buttons it holds down are let go first, so
// that the release finds none of them down.

#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

/// Watches window's native window, once it has one, for cancelled touches.
class TouchCancel : public QObject
{
    Q_OBJECT

  public:
    explicit TouchCancel(QWidget *window);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QWidget *Window;
    QPointer<QWindow> Watched;
};
