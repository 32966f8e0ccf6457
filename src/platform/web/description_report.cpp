// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// In the browser a screen reader hears what a page says in a live region, whether or not the
// control has the focus. The region says what the change adds, and only the region: the page's
// mirror of a control carries no description, which a screen reader would speak as well (on
// the focus, and as it changes). The region is the page's own (page.h).

#include "platform/description_report.h"

#include "platform/web/page.h"

#include <QString>
#include <QWidget>

void ReportDescription(QWidget *control, const QString & /*description*/, const QString &news)
{
    SayInThePage("zarno-announcement", news.toStdString(), control);
}
