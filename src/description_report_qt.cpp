// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A new description told as Qt's own announcement, which Qt's bridges pass on to AT-SPI and
// UI Automation. Told once only: a second path would have the screen reader say it twice.

#include "description_report.h"

#include <QAccessible>
#include <QString>
#include <QWidget>

void ReportDescription(QWidget *control, const QString &text)
{
    QAccessibleAnnouncementEvent event(control, text);
    QAccessible::updateAccessibility(&event);
}
