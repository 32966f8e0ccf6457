// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibility_bridge.h"

void KeepOneAccessibilityBridge()
{
    // On Windows, Qt's UI Automation provider is the only one: no theme plug-in brings another.
}

void TellALateBridgeOfTheActiveWindow()
{
    // A Windows screen reader learns of the foreground window and its focus from the system,
    // and Qt's provider comes up when it is first asked: nothing is missed.
}
