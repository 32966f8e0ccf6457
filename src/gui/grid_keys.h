// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The number grid walked by keyboard: arrows, Home and End move the focus from box to box as
// through a calendar's days, instead of along the Tab order. Knows the grid's shape, not the
// game: moving never ticks or counts.

#include <QObject>

#include <vector>

class QWidget;

/// The grid's boxes stand in rows of GridColumns, numbered from 1 row by row.
constexpr int GridColumns = 7;

/// The box that key moves the focus to from box n of a grid of `count` boxes: Up and Down by
/// a row, stopping at the top and bottom; Left and Right by one, on into the row before or
/// after, stopping at 1 and count; Home and End to the row's ends; with Ctrl, to 1 and count.
/// 0 for a key that does not move in the grid.
int BoxAfterKey(int n, Qt::Key key, Qt::KeyboardModifiers modifiers, int count);

/// Watches the boxes, given in their numbers' order, and moves the focus between them when
/// a grid key is pressed on one. A disabled box takes no focus.
class GridKeys : public QObject
{
    Q_OBJECT

  public:
    GridKeys(std::vector<QWidget *> boxes, QObject *parent);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    std::vector<QWidget *> Boxes;
};
