// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

/// Ends the process with status, once the program's own objects are gone (on the desktop once
/// the event loop has returned; in the browser, whose loop never returns, once the last window
/// has closed): the standard streams are flushed, but Qt's platform connection is not torn
/// down, as the program keeps nothing that such a teardown would save (and Qt 6.4's Wayland
/// connection can wait there for good). A build with LeakSanitizer looks for leaks first, and
/// ends with its status if it finds any.
[[noreturn]] void EndProgram(int status);
