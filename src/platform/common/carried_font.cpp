// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/layout_font.h"

#include <QFontDatabase>

// Where the program cannot count on the system's fonts, it carries Liberation Sans, so that every
// user gets the font the layout is measured with. On Windows, "MS Sans Serif" is only a bitmap
// font, which cuts captions at any scaling but 100 % and is a size too large even there; Arial,
// which every Windows has, has the same widths and stands in should the carried font fail to
// load. In the browser there are no system fonts at all, and the Qt built for it embeds none
// (its stock one, DejaVu Sans, is wider than the layout).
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
