// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the window's suites share: the control table, the ways a box is pressed, the rows'
// bounds and, on Windows, the frame as the screen shows it.

#include "form_probe.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

#ifdef Q_OS_WIN
#include <windows.h>

#include <dwmapi.h>
#endif

using Numbers = QList<int>;

namespace FormTests {

// The control table: every control but the grid, relative to its parent.
struct Expected
{
    const char *name;
    const char *parent;
    QRect place;
    const char *text;
    int fontPixels;
};

const Expected Table[] = {
    {"Panel1", "Form1", {8, 8, 681, 353}, "", 11},
    {"Panel3", "Panel1", {0, 0, 681, 353}, "", 11},
    {"Label1", "Panel3", {488, 32, 72, 16}, "Ausgewählt:", 13},
    {"Label2", "Panel3", {488, 112, 86, 16}, "Gewinnzahlen:", 13},
    {"Button2", "Panel3", {384, 24, 89, 25}, "Abschicken", 11},
    {"Edit7", "Panel3", {384, 64, 33, 24}, "", 13},
    {"Edit8", "Panel3", {432, 64, 33, 24}, "", 13},
    {"Edit9", "Panel3", {480, 64, 33, 24}, "", 13},
    {"Edit10", "Panel3", {528, 64, 33, 24}, "", 13},
    {"Edit11", "Panel3", {576, 64, 33, 24}, "", 13},
    {"Edit12", "Panel3", {624, 64, 33, 24}, "", 13},
    {"Button1", "Panel3", {384, 104, 89, 25}, "Zahlen ziehen", 11},
    {"Edit1", "Panel3", {384, 145, 33, 24}, "", 13},
    {"Edit2", "Panel3", {432, 144, 33, 24}, "", 13},
    {"Edit3", "Panel3", {480, 144, 33, 24}, "", 13},
    {"Edit4", "Panel3", {528, 144, 33, 24}, "", 13},
    {"Edit5", "Panel3", {576, 144, 33, 24}, "", 13},
    {"Edit6", "Panel3", {624, 144, 33, 24}, "", 13},
    {"BitBtn1", "Panel3", {568, 304, 89, 25}, "S&chließen", 11},
    {"RadioGroup1", "Panel3", {384, 208, 297, 73}, "Einstellung", 11},
};

inline QString TextOf(const QWidget *w)
{
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text();
    if (auto *group = qobject_cast<const QGroupBox *>(w))
        return group->title();
    return {};
}

// Every number in a row lies in 1 … 49, or is the 0 of an unfilled pick.
inline bool RowHolds(const QStringList &row, int lowest)
{
    return std::all_of(row.begin(), row.end(), [lowest](const QString &text) {
        bool ok = false;
        const int n = text.toInt(&ok);
        return ok && n >= lowest && n <= HighestNumber && QString::number(n) == text;
    });
}

enum class Way {
    Caption,
    Indicator,
    Space,
    SelectKey,
    HeldSpace,
    Touch,
    AccessibleToggle,
    AccessiblePress
};

inline QPointingDevice *TouchScreen()
{
    static QPointingDevice *screen = QTest::createTouchDevice();
    return screen;
}

inline void Press(const FormProbe &probe, int n, Way way)
{
    switch (way) {
    case Way::Caption:
        probe.ClickBox(n);
        break;
    case Way::Indicator:
        probe.ClickIndicator(n);
        break;
    case Way::Space:
        probe.SpaceOnBox(n);
        break;
    case Way::SelectKey:
        probe.Box(n)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(probe.Box(n), Qt::Key_Select);
        break;
    case Way::HeldSpace: {
        // Held down, the key repeats; only its first press and the release make a click.
        QCheckBox *box = probe.Box(n);
        box->setFocus(Qt::OtherFocusReason);
        for (bool repeat : {false, true, true, true}) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                            repeat);
            QApplication::sendEvent(box, &press);
        }
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(box, &release);
        break;
    }
    case Way::Touch: {
        QWidget *window = probe.Box(n)->window();
        const QPoint at = probe.Box(n)->mapTo(window, probe.Box(n)->rect().center());
        QTest::touchEvent(window->windowHandle(), TouchScreen()).press(0, at);
        QTest::touchEvent(window->windowHandle(), TouchScreen()).release(0, at);
        break;
    }
    case Way::AccessibleToggle:
        probe.Act(probe.Box(n), QAccessibleActionInterface::toggleAction());
        break;
    case Way::AccessiblePress: {
        // Qt animates a pressed button and clicks it a moment later.
        QSignalSpy clicked(probe.Box(n), &QAbstractButton::clicked);
        const int lands = probe.Box(n)->isEnabled() ? 1 : 0; // a disabled box takes no press
        probe.Act(probe.Box(n), QAccessibleActionInterface::pressAction());
        QTRY_COMPARE_WITH_TIMEOUT(clicked.count(), lands, WaitCeiling);
        break;
    }
    }
}

} // namespace FormTests

Q_DECLARE_METATYPE(FormTests::Way)

#ifdef Q_OS_WIN
// The window with its frame as the screen shows it, in Qt's pixels: the desktop window
// manager's bounds (which leave out the invisible resize borders of Windows 10 and later), else
// the whole window. Qt's frameGeometry() always takes such borders off, also under Wine, which
// draws them as a visible frame.
inline QRect ShownFrame(const QWidget &window)
{
    const auto hwnd = reinterpret_cast<HWND>(window.winId());
    RECT outer{};
    if (FAILED(DwmGetWindowAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &outer, sizeof outer)) &&
        !GetWindowRect(hwnd, &outer))
        return {};
    const qreal ratio = window.devicePixelRatioF();
    return QRect(qRound(outer.left / ratio), qRound(outer.top / ratio),
                 qRound((outer.right - outer.left) / ratio),
                 qRound((outer.bottom - outer.top) / ratio));
}
#endif

using namespace FormTests;
