// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/layout_font.h"

#include <QFontDatabase>

// "MS Sans Serif" where the system has it; Liberation Sans, which the package depends on,
// everywhere else. A family the system lacks is left out of the list: Qt would come to
// Liberation Sans anyway, but only after a search for what might stand in for the missing
// family, which costs as much as loading a font.
const QStringList &LayoutFamilies()
{
    static const QStringList families = [] {
        const QString first = QStringLiteral("MS Sans Serif");
        const QString second = QStringLiteral("Liberation Sans");
        if (QFontDatabase::families().contains(first, Qt::CaseInsensitive))
            return QStringList{first, second};
        return QStringList{second};
    }();
    return families;
}
