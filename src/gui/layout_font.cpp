// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/layout_font.h"

QFont LayoutFont(int pixels)
{
    QFont font;
    font.setFamilies(LayoutFamilies());
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setWeight(QFont::Normal);
    // Without merging, Qt doesn't search other fonts for characters the chosen one lacks, so text
    // stays in one font.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}
