// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

/// Ends the process with status, once the event loop has returned and the program's own
/// objects are gone: the standard streams are flushed, but Qt's platform connection is not torn
/// down, as the program keeps nothing that such a teardown would save (and Qt 6.4's Wayland
/// connection can wait there for good). A build with LeakSanitizer looks for leaks first, and
/// ends with its status if it finds any.
[[noreturn]] void EndProgram(int status);

/// Where the event loop never returns (in the browser), ends the program as EndProgram(0) does
/// once its last window has closed; elsewhere nothing, as the loop returns and the caller ends
/// it. Call once the application object is made.
void EndProgramAfterTheLastWindow();
