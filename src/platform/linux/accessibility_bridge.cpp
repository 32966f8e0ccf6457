// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/accessibility_bridge.h"

#include <QAccessible>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

void KeepOneAccessibilityBridge()
{
    // GTK 3 leaves out its AT-SPI bridge where this is set; Qt's own does not read it. The
    // program starts no other process, so nothing else inherits it.
    setenv("NO_AT_BRIDGE", "1", 1);
}

namespace {

// A screen reader on Linux learns of a new window only from the window's toolkit. Qt's AT-SPI
// bridge comes up once the accessibility bus has answered, and drops what happens before: on a
// busy machine the window can become active first, and the screen reader then says nothing of
// it until a key moves the focus.
void TellTheActiveWindow()
{
    QWidget *window = QApplication::activeWindow();
    if (!window || !QAccessible::isActive())
        return;
    QAccessible::State state;
    state.active = true;
    QAccessibleStateChangeEvent activated(window, state);
    QAccessible::updateAccessibility(&activated);
    if (QWidget *focus = QApplication::focusWidget()) {
        QAccessibleEvent focused(focus, QAccessible::Focus);
        QAccessible::updateAccessibility(&focused);
    }
}

class LateBridge final : public QAccessible::ActivationObserver
{
  public:
    LateBridge()
    {
        PendingTell.setSingleShot(true);
        PendingTell.setInterval(0);
        QObject::connect(&PendingTell, &QTimer::timeout, &PendingTell, TellTheActiveWindow);
    }
    Q_DISABLE_COPY_MOVE(LateBridge)

    void accessibilityActiveChanged(bool active) override
    {
        // A window active by now was missed. Qt tells observers before its bridge is ready to
        // send: tell the bridge once that is done.
        if (active && QApplication::activeWindow())
            PendingTell.start();
    }

  private:
    QTimer PendingTell;
};

} // namespace

void TellALateBridgeOfTheActiveWindow()
{
    static LateBridge observer; // Qt keeps a pointer to it to the end
    QAccessible::installActivationObserver(&observer);
}
