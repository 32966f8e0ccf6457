// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

/// Why the window cannot be shown, asked before Qt is started, which would abort without a
/// display: empty when a display that Qt would use answers (or Qt is asked for a platform
/// that needs none), else what was looked for, in one line.
std::string DisplayProblem();
