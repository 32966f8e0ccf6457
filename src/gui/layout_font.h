// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QStringList>

// The layout names "MS Sans Serif" at 8 pt (11 px) and 10 pt (13 px) at 96 dpi. Liberation
// Sans, with Arial's widths, fits every caption in its place and is an outline font, so each
// keeps its room at any display scaling, where a bitmap font is either a strike too large or
// drawn blocky and wider than the layout.

/// The families to ask for, best first; where each comes from is the platform's business.
const QStringList &LayoutFamilies();

/// The layout's font at the given pixel size (at 96 dpi; Qt scales it with the display).
QFont LayoutFont(int pixels);
