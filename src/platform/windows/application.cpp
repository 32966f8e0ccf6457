// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows needs nothing around Qt's start: it has one window system, and a program always has
// the desktop of the session it runs in. Qt's UI Automation provider is the only accessibility
// bridge (no theme plug-in brings another), and a screen reader learns of the foreground window
// and its focus from the system, so the provider, which comes up when first asked, misses
// nothing.

#include "platform/application.h"

std::unique_ptr<QApplication> MakeApplication(int &argc, char **argv)
{
    return std::make_unique<QApplication>(argc, argv);
}
