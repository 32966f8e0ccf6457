// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/grid_keys.h"

#include <QKeyEvent>
#include <QWidget>

#include <algorithm>

// Turns a key press on a box into a box number by arithmetic alone, and an event filter installed
// on each box then moves the focus there; numbers start at 1, so 0 can mean that the key is not
// the grid's.
int BoxAfterKey(int n, Qt::Key key, Qt::KeyboardModifiers modifiers, int count)
{
    // Box 10 gives 10 - 9 % 7 = 8; taking 1 off first keeps box 7 in the row that starts at 1.
    const int rowStart = n - (n - 1) % GridColumns;
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    switch (key) {
    case Qt::Key_Up:
        return n > GridColumns ? n - GridColumns : n;
    case Qt::Key_Down:
        return n + GridColumns <= count ? n + GridColumns : n;
    case Qt::Key_Left:
        return n > 1 ? n - 1 : n;
    case Qt::Key_Right:
        return n < count ? n + 1 : n;
    case Qt::Key_Home:
        return ctrl ? 1 : rowStart;
    case Qt::Key_End:
        // The last row may be short: of 45 boxes, box 44 has rowStart 43, and 49 is cut to 45.
        return ctrl ? count : std::min(rowStart + GridColumns - 1, count);
    default:
        return 0;
    }
}

GridKeys::GridKeys(std::vector<QWidget *> boxes, QObject *parent)
    : QObject(parent), Boxes(std::move(boxes))
{
    // The parameter has been moved from by now, so the loop reads the member.
    for (QWidget *box : Boxes)
        box->installEventFilter(this);
}

bool GridKeys::eventFilter(QObject *watched, QEvent *event)
{
    const auto found = std::find(Boxes.begin(), Boxes.end(), watched);
    if (event->type() != QEvent::KeyPress || found == Boxes.end())
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const int from = static_cast<int>(found - Boxes.begin()) + 1;
    const int to = BoxAfterKey(from, static_cast<Qt::Key>(key->key()), key->modifiers(),
                               static_cast<int>(Boxes.size()));
    if (to == 0)
        return QObject::eventFilter(watched, event);
    QWidget *target = Boxes[static_cast<std::size_t>(to - 1)];
    // A disabled target is not skipped: the focus stays where it was.
    if (to != from && target->isEnabled()) {
        target->window()->setAttribute(Qt::WA_KeyboardFocusChange); // show where the focus went
        target->setFocus(Qt::OtherFocusReason);
    }
    // Consumed even when the focus stays, so that a grid key never reaches the box's own handling.
    return true;
}
