// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibility_bridge.h"

#include <cstdlib>

void KeepOneAccessibilityBridge()
{
    // GTK 3 leaves out its AT-SPI bridge where this is set; Qt's own does not read it. The
    // program starts no other process, so nothing else inherits it.
    setenv("NO_AT_BRIDGE", "1", 1);
}
