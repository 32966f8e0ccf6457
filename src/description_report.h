// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QString;
class QWidget;

/// Tells the platform's assistive technology that control's description is now text, where
/// Qt does not tell it so that a screen reader speaks it.
void ReportDescription(QWidget *control, const QString &text);
