// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A new description told as Qt's own announcement, which Qt's bridges pass on to AT-SPI and
// UI Automation. Qt 6.8 reports a changed description with its text, and a screen reader
// speaks the description of the control that has the focus, as it comes there and as it
// changes: the announcement, of what the change adds, is only for a control without the focus,
// or it would be said twice. Whether it has the focus is asked once the change is done, as the
// game may move the focus onto the control right after telling it.

#include "platform/description_report.h"

#include <QAccessible>
#include <QString>
#include <QTimer>
#include <QWidget>

void ReportDescription(QWidget *control, const QString & /*description*/, const QString &news)
{
    QTimer::singleShot(0, control, [control, news] {
        if (control->hasFocus())
            return;
        QAccessibleAnnouncementEvent event(control, news);
        QAccessible::updateAccessibility(&event);
    });
}
