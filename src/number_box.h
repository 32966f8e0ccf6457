// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCheckBox>

/// A number box of the grid: a check box whose state no click changes while it is disabled.
/// Qt finishes a click that began before the box was disabled (an accessibility tool's
/// "Press" lands a tenth of a second later), which would change a box of the locked grid.
class NumberBox : public QCheckBox
{
    Q_OBJECT

  public:
    using QCheckBox::QCheckBox;

  protected:
    void nextCheckState() override
    {
        if (isEnabled())
            QCheckBox::nextCheckState();
    }
};
