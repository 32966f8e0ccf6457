// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window's layout as data: each control's place in its parent, in pixels at 96 dpi (Qt
// scales them with the display). The grid of number boxes and the rows of fields step by the
// same 48 pixels.

#include "gui/grid_keys.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

namespace Layout {

/// The outer size and place: the frame's where a window manager draws one, the client area's
/// where none does.
constexpr QSize OuterSize{713, 409};
constexpr QPoint OuterPosition{200, 133};

/// The panel, in the window; everything below stands in the panel.
constexpr QRect Panel{8, 8, 681, 353};
/// The client area that shows the whole layout: the panel with its margin on every side.
constexpr QSize ClientSize{Panel.x() * 2 + Panel.width(), Panel.y() * 2 + Panel.height()};

constexpr int Step = 48;

/// Number box n, for n from 1 to 49, row by row.
constexpr QRect NumberBox(int n)
{
    const int row = (n - 1) / GridColumns;
    const int column = (n - 1) % GridColumns;
    return {24 + Step * column, 24 + Step * row, 33, 17};
}

constexpr QSize ButtonSize{89, 25};
constexpr QRect SubmitButton{{384, 24}, ButtonSize}; // "Abschicken"
constexpr QRect DrawButton{{384, 104}, ButtonSize};  // "Zahlen ziehen"
constexpr QRect CloseButton{{568, 304}, ButtonSize}; // "Schließen"

/// A row of six fields from its first field's place, each field at its position (0 to 5),
/// lowered by its drop.
struct FieldRow
{
    QPoint first;
    std::array<int, 6> drops{};

    constexpr QRect Field(int position) const
    {
        return {first.x() + Step * position, first.y() + drops[std::size_t(position)], 33, 24};
    }
};
constexpr FieldRow PickRow{{384, 64}};
constexpr FieldRow DrawRow{{384, 144}, {1, 0, 0, 0, 0, 0}}; // the first one pixel lower

constexpr QRect PickLabel{488, 32, 72, 16};  // "Ausgewählt:"
constexpr QRect DrawLabel{488, 112, 86, 16}; // "Gewinnzahlen:"

/// The "Einstellung" group, and its item i (0 or 1) in it.
constexpr QRect SettingGroup{384, 208, 297, 73};
constexpr QRect SettingItem(int i)
{
    return {8, 18 + 26 * i, 281, 17};
}

} // namespace Layout
