// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QString;
class QWidget;

// Where Qt has announcements (6.8 and later) the desktop uses them (common/
// description_report_qt68.cpp); with an older Qt, Linux and Windows each have their own path
// (linux/, windows/description_report_qt64.cpp); the browser has its page's live region.

/// Tells the platform's assistive technology, once, that control's description is now
/// description, so that a screen reader speaks it; where the platform says words of its own
/// rather than the new description, it says news, what the description adds.
void ReportDescription(QWidget *control, const QString &description, const QString &news);
