// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCheckBox>

/// A number box of the grid: a check box whose state no click changes while it is disabled.
/// Qt finishes a click that began before the box was disabled (an accessibility tool's
/// "Press" lands a tenth of a second later), which would change a box of the locked grid.
/// It has no Q_OBJECT, so that Qt takes it for a plain check box: its accessibility interface,
/// the check box's, is made once, with no search for one under a class name of its own.
class NumberBox : public QCheckBox // clazy:exclude=missing-qobject-macro
{
  public:
    using QCheckBox::QCheckBox;

  protected:
    void nextCheckState() override
    {
        if (isEnabled())
            QCheckBox::nextCheckState();
    }
};
