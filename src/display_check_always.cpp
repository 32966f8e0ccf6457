// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "display_check.h"

// Where there is always a display: a Windows program has the desktop of the session it runs in,
// a program in the browser its page.
void BeginDisplayCheck() {}

void EndDisplayCheck() {}
