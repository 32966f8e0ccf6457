// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A top-level window's outer frame fitted to a given size and place. The window manager (or,
// on Wayland, Qt) draws the frame only once the window shows, and may change it later, while
// Qt sizes and places the client area: so the client is fitted whenever the frame comes or
// changes, and left alone while it stands where the user moved or resized it. Whatever frame a
// window manager reports, the fit never makes the client smaller than its layout: a frame
// with invisible shadows counted in would otherwise cut the layout off. Where the frame's size
// cannot be known (a Wayland compositor's own), the client is the layout's size.

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>

#include <optional>

class QWidget;

class FrameFit : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

  public:
    /// Fits window's frame to outerSize at outerPosition (the position where the platform
    /// lets a window choose it), its client area no smaller than layoutSize; lives as long
    /// as window.
    FrameFit(QWidget *window, QSize outerSize, QPoint outerPosition, QSize layoutSize);
    ~FrameFit() override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

  private:
    // What the platform's part tells (linux/, windows/, web/frame_fit.cpp).
    /// Whether a window may choose its own position: not on Wayland.
    static bool Placeable();
    /// Whether the frame is known once the window shows, as where Qt draws it (Wayland, the
    /// browser), rather than told later by the window system.
    static bool FrameKnownOnShow();
    /// Whether the frame can be measured as the window is about to show (the browser, where
    /// it is the page's elements under the program's rules): the window then shows fitted.
    static bool FrameKnownBeforeShow();

    void Fit();
    void Schedule();
    bool Fits() const;
    /// The client area as the window system last reported it. A window manager that keeps
    /// the old size or place says so in a notice that Qt passes on to the window but not always
    /// to the widget, which then holds what was asked for and takes asking again for done.
    QRect Reported() const;
    QSize ClientSize(QMargins frame) const;
    std::optional<QMargins> Frame() const;

    QWidget *Window;
    QSize OuterSize;
    QPoint OuterPosition;
    QSize LayoutSize;
    QTimer PendingFit; // a fit, after Qt has handled the events that called for it
    // The margins the fit was last made for, whether one was asked of the window
    // manager, how often for these margins, whether the window is mapped (on X11; shown
    // elsewhere) and has been fitted while it was, and whether the user has since placed it.
    std::optional<QMargins> FittedFrame;
    bool Requested = false;
    int Tries = 0;
    static constexpr int MaxTries = 3;
    bool Mapped = false;
    bool SeenFitted = false;
    bool UserPlaced = false;
};
