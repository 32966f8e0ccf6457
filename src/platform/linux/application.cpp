// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// On Linux: the one accessibility bridge and the window system chosen before Qt starts, a
// missing display turned into one line while it starts, and the bridge told of a window it
// came up too late to see.

#include "platform/application.h"

#include "platform/linux/accessibility_bridge.h"
#include "platform/linux/display_check.h"
#include "platform/linux/window_system.h"

std::unique_ptr<QApplication> MakeApplication(int &argc, char **argv)
{
    KeepOneAccessibilityBridge();
    ChooseWindowSystem();
    BeginDisplayCheck();
    auto application = std::make_unique<QApplication>(argc, argv);
    EndDisplayCheck();
    TellALateBridgeOfTheActiveWindow();
    return application;
}
