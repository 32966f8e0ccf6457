// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where no display answers, Qt aborts while the application object is made. The program lets
// Qt try (a second connection beforehand would cost every start) and turns that failure into
// one line on standard error, saying what was looked for, and status 1.

/// Watches Qt's messages while the application object is made; call right before.
void BeginDisplayCheck();

/// The application object is made, so a display was found: Qt's messages held back meanwhile
/// go out as usual, and Qt's own handling of messages is back.
void EndDisplayCheck();
