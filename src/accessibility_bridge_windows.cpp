// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibility_bridge.h"

void KeepOneAccessibilityBridge()
{
    // On Windows, Qt's UI Automation provider is the only one: no theme plug-in brings another.
}
