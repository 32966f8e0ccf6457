// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// In the browser, assistive technology reads the page, not the canvas Qt draws on: the program
// keeps a mirror of each window's controls as page elements (page_mirror.cpp says how).

/// Starts the mirror, which follows every window from then on; call once the application
/// object is made.
void StartThePageMirror();
