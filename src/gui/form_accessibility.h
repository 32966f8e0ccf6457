// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "gui/number_row.h"

#include <QLabel>
#include <QLineEdit>

class QFrame;
class QString;
class QWidget;

// How the window's controls appear to assistive technology (AT-SPI, and screen readers such as
// Orca) where Qt's defaults mislead: a plain panel would pass for a window, a disabled field
// for editable text that nothing labels.

/// A number field: a single-line edit field, which assistive technology reads as read-only
/// text labelled by its row's label (a class of its own, so that Qt asks for its interface
/// under its own name, before its built-in one for edit fields).
class NumberField : public QLineEdit
{
    Q_OBJECT

  public:
    using QLineEdit::QLineEdit;
};

/// The label of a row of number fields.
class RowLabel : public QLabel
{
    Q_OBJECT

  public:
    using QLabel::QLabel;
};

/// Exposes window as the application's window (a frame), which a screen reader follows; a
/// plain widget would pass for a filler.
void ExposeAsWindow(QWidget *window);

/// Exposes panel as a pane that groups controls, not as a window of its own.
void ExposeAsPane(QFrame *panel);

/// Relates the six fields of a row and their label, each field labelled by label.
void LabelRow(RowLabel *label, const NumberRow &row);

/// Tells assistive technology what just happened: control's description becomes description,
/// which a screen reader speaks on focus and on request, and news, what it adds to what was
/// told before, is said once as it happens (description_report.h).
void Announce(QWidget *control, const QString &description, const QString &news);
