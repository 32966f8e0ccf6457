// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Colours taken from the desktop's theme where Qt's defaults would not read well: the rows'
// numbers, the marks of ticked boxes in a locked grid, the close glyph, and the outlines and
// focus ring that must stand out from the window. Nothing here is a fixed colour.

#include <QColor>
#include <QIcon>
#include <QPalette>

#include <initializer_list>

/// WCAG 2's contrast ratio of two colours, from 1 to 21.
double ContrastRatio(const QColor &a, const QColor &b);

/// What WCAG asks of a control's outline and of a focus indicator against what surrounds it.
constexpr double NonTextContrast = 3.0;

/// The colour of the first role that stands out by NonTextContrast from both the window's and
/// the buttons' colour, in palette's current group; the last role's where none does.
QColor StandingOut(const QPalette &palette, std::initializer_list<QPalette::ColorRole> roles);

/// A control's outline: the theme's shadow, as the classic look has it, where that reads.
QColor OutlineColour(const QPalette &palette);

/// The keyboard focus ring: the theme's highlight where that reads.
QColor FocusColour(const QPalette &palette);

/// field's palette with its disabled look turned to read-only text: theme's text colour on
/// its window colour, not greyed out.
QPalette ReadOnlyPalette(QPalette field, const QPalette &theme);

/// How far the inside of a locked box stands apart from an open one's, at the least.
constexpr double LockedContrast = 1.1;

/// box's palette for a locked (disabled) grid: a ticked box keeps its mark and number in the
/// theme's text colours, an unticked one stays greyed, and the inside of either stands apart
/// from an open box's by LockedContrast. While the window is inactive an open box's number
/// keeps the theme's text colour, so that it does not pass for a locked one.
QPalette LockedBoxPalette(QPalette box, const QPalette &theme, bool ticked);

/// The close glyph (a cross) in colour, drawn at each size as it is asked for.
QIcon CloseGlyph(const QColor &colour);
