// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_system.h"

void ChooseWindowSystem()
{
    // Windows has one window system.
}
