// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "layout_font.h"

#include <QFontDatabase>

// Windows has "MS Sans Serif" only as a bitmap font, which cuts captions at any scaling but
// 100 % and is a size too large even there. zarno.exe carries Liberation Sans instead, so that
// every Windows user gets the font the layout is measured with, installed or not. Arial, which
// every Windows has, has the same widths and stands in should the carried font fail to load.
const QStringList &LayoutFamilies()
{
    static const QStringList families = [] {
        const int id =
            QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/LiberationSans-Regular.ttf"));
        QStringList list = QFontDatabase::applicationFontFamilies(id);
        list << QStringLiteral("Arial");
        return list;
    }();
    return families;
}
