// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/number_row.h"

#include <QLineEdit>
#include <QString>

void ShowSix(const NumberList &list, const NumberRow &row)
{
    // Checked before the first write: five entries leave all six old texts standing, seven show
    // entries 0 to 5.
    if (list.Count() < row.size())
        return;
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i]->setText(QString::fromStdString(list.Get(i)));
}
