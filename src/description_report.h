// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QString;
class QWidget;

// Where Qt has announcements (6.8 and later) they are used, on every platform
// (description_report_qt.cpp); for an older Qt, each platform has its own path
// (description_report_atspi.cpp, description_report_windows.cpp). CMake picks one.

/// Tells the platform's assistive technology, once, that control's description is now
/// description, so that a screen reader speaks it; where the platform says words of its own
/// rather than the new description, it says news, what the description adds.
void ReportDescription(QWidget *control, const QString &description, const QString &news);
