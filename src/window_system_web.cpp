// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// In the browser, Qt types through a hidden text field of its own at the top of the page,
// which it focuses at each change of its focus: a screen reader finds an unnamed entry there,
// in the reading order and after the ended page's button, a phone opens its keyboard, and the
// page's focus leaves the control the player is on. The window has nothing to type into, so
// Qt takes its keys from the window's own elements, as it does without an input method.

#include "window_system.h"

#include <QByteArray>

void ChooseWindowSystem()
{
    // No module of that name: Qt makes no input context, and so no text field.
    qputenv("QT_IM_MODULE", QByteArrayLiteral("none"));
}
