// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window's icon, the desktop entry's: on the desktop the PNG the program carries, for the
// window manager's title bar and task bar; in the browser the page's own icon file, which the
// page has loaded already, in the title bar that Qt draws as page elements.

class QWidget;

/// Gives window, a top-level window not yet shown, the desktop entry's icon.
void GiveWindowIcon(QWidget *window);
