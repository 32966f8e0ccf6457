// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "display_check.h"

// A Windows program always has the desktop of the session it runs in.
void BeginDisplayCheck() {}

void EndDisplayCheck() {}
