// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/number_list.h"

#include <array>

class QLineEdit;

/// Six fields side by side, counted from the left.
using NumberRow = std::array<QLineEdit *, 6>;

/// Copies the list's first six entries into the row, leftmost field first. A list with fewer
/// than six entries leaves the row as it was, so a row is never half-written.
void ShowSix(const NumberList &list, const NumberRow &row);
