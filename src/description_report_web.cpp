// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// In the browser a screen reader hears what a page says in a live region, whether or not the
// control has the focus. The region says what the change adds, and only the region: the page's
// mirror of a control carries no description, which a screen reader would speak as well (on
// the focus, and as it changes). The region is the page's own, made where the page has none;
// it is emptied first, so that the same words told twice are said twice.

#include "description_report.h"

#include <QString>
#include <QTimer>
#include <QWidget>

#include <emscripten/val.h>

#include <string>

using emscripten::val;

namespace {

val LiveRegion()
{
    const val document = val::global("document");
    val region = document.call<val>("getElementById", std::string("zarno-announcement"));
    if (region.isNull()) {
        region = document.call<val>("createElement", std::string("div"));
        region.set("id", std::string("zarno-announcement"));
        region.call<void>("setAttribute", std::string("role"), std::string("status"));
        region.call<void>("setAttribute", std::string("aria-live"), std::string("polite"));
        // Heard, not seen.
        region.call<void>("setAttribute", std::string("style"),
                          std::string("position:absolute;width:1px;height:1px;overflow:hidden;"
                                      "clip-path:inset(50%);white-space:nowrap"));
        document["body"].call<void>("appendChild", region);
    }
    return region;
}

} // namespace

void ReportDescription(QWidget *control, const QString & /*description*/, const QString &news)
{
    LiveRegion().set("textContent", std::string());
    QTimer::singleShot(0, control, [news] { LiveRegion().set("textContent", news.toStdString()); });
}
