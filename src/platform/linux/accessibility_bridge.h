// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Assistive technology meets the program through one bridge: Qt's own. Where a desktop's theme
// plug-in brings a second toolkit into the process (GTK 3 under GNOME, or with
// QT_QPA_PLATFORMTHEME=gtk3), that toolkit's bridge would register an empty second
// application of the same name, which a screen reader or a tool looking the program up by
// name may find instead.

/// Keeps any other toolkit's accessibility bridge out of the process; call before the
/// application object is made.
void KeepOneAccessibilityBridge();

/// Where the bridge comes up only after the window has become active, tells it of the active
/// window and its focus, which it missed; call once the application object is made.
void TellALateBridgeOfTheActiveWindow();
