// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Preloaded into the program under test in the sanitizer build: keeps every library loaded
// until the process ends. LeakSanitizer looks for leaks at exit, after Mesa's EGL has unloaded
// its driver (which Qt's Wayland plug-in loads for window decorations); what the driver still
// held then looks leaked, from a library that can no longer be named.

extern "C" int dlclose(void *)
{
    return 0;
}
