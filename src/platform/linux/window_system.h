// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Which window system Qt shows the window through, where a desktop's session offers two. On
// GNOME under Wayland a native Qt window draws its own title bar, as GNOME's compositor draws
// none: a Qt without its Adwaita-like title bar (Qt 6.4, Debian 12) draws a generic one that
// looks like no other window there, while through XWayland GNOME frames the window as its own.
// A Qt that has it stays native, and keeps what native Wayland gives (sharp text at every
// scale). What the user asks for (QT_QPA_PLATFORM, or a title bar by QT_WAYLAND_DECORATION)
// stands.

/// Asks Qt for X11 first, where it would otherwise give the window a title bar foreign to the
/// desktop; call before the application object is made.
void ChooseWindowSystem();
