// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard: Tab along the table, the grid walked by arrows, Home and End, and no key on any
// control that does harm.

#include "form_tests.h"

class KeysTest : public QObject
{
    Q_OBJECT

  private slots:
    void tabFollowsTheTable()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        auto walk = [&](int steps) {
            probe.Box(1)->setFocus(Qt::TabFocusReason);
            QStringList visited{QApplication::focusWidget()->objectName()};
            for (int i = 0; i < steps; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                visited << QApplication::focusWidget()->objectName();
            }
            return visited;
        };
        QStringList expected;
        for (int n = 1; n <= 49; ++n)
            expected << QStringLiteral("CheckBox%1").arg(n);
        // Disabled controls (the fields, "Zahlen ziehen" before a submission) are passed over.
        expected << "Button2"
                 << "BitBtn1"
                 << "RadioGroup1Item0"
                 << "CheckBox1";
        QCOMPARE(walk(52), expected);
        probe.Click(probe.Submit());
        QCOMPARE(walk(52).mid(49, 3), (QStringList{"Button2", "Button1", "BitBtn1"}));

        // Shift+Tab walks the same order back.
        probe.Box(3)->setFocus(Qt::TabFocusReason);
        QStringList back;
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(form.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
            back << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(back, (QStringList{"CheckBox2", "CheckBox1", "RadioGroup1Item0", "BitBtn1",
                                    "Button1", "Button2"}));
    }

    // Arrow keys, Home and End move through the grid as a calendar's days: by row and column,
    // on into the next row at a row's end, stopping at the grid's edges. They tick nothing.

    void gridKeysMoveTheFocus_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("to");
        const int none = Qt::NoModifier, ctrl = Qt::ControlModifier;
        const struct
        {
            const char *name;
            int from, key, modifiers, to;
        } cases[] = {
            {"Down from 1", 1, Qt::Key_Down, none, 8},
            {"Down from 42", 42, Qt::Key_Down, none, 49},
            {"Down stops in the bottom row", 45, Qt::Key_Down, none, 45},
            {"Up from 32", 32, Qt::Key_Up, none, 25},
            {"Up stops in the top row", 1, Qt::Key_Up, none, 1},
            {"Right from 1", 1, Qt::Key_Right, none, 2},
            {"Right at a row's end goes on", 7, Qt::Key_Right, none, 8},
            {"Right stops at 49", 49, Qt::Key_Right, none, 49},
            {"Left at a row's start goes back", 8, Qt::Key_Left, none, 7},
            {"Left stops at 1", 1, Qt::Key_Left, none, 1},
            {"keypad Down", 17, Qt::Key_Down, Qt::KeypadModifier, 24},
            {"Home", 25, Qt::Key_Home, none, 22},
            {"End", 25, Qt::Key_End, none, 28},
            {"End at the row's end", 49, Qt::Key_End, none, 49},
            {"Ctrl+Home", 25, Qt::Key_Home, ctrl, 1},
            {"Ctrl+End", 1, Qt::Key_End, ctrl, 49},
        };
        for (const auto &c : cases)
            QTest::newRow(c.name) << c.from << c.key << c.modifiers << c.to;
    }

    void gridKeysMoveTheFocus()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, to);
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        probe.Box(from)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QApplication::focusWidget(), probe.Box(to));
        QCOMPARE(form.Clicks(), std::uint8_t{0});
        QVERIFY(probe.Checked().isEmpty());
        QTest::keyClick(form.windowHandle(), Qt::Key_Space); // space ticks where the focus is
        QCOMPARE(probe.Checked(), Numbers{to});
        QCOMPARE(form.Clicks(), std::uint8_t{1});
    }

    void keysOnEveryControlAreHarmless()
    {
        TForm1 form(TestWords(5));
        SHOW_FORM(form);
        FormProbe probe(form);
        const Qt::Key keys[] = {Qt::Key_Space,  Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape,
                                Qt::Key_Up,     Qt::Key_Down,   Qt::Key_Left,  Qt::Key_Right,
                                Qt::Key_Delete, Qt::Key_A,      Qt::Key_1,     Qt::Key_Backtab,
                                Qt::Key_Home,   Qt::Key_End};
        QList<QWidget *> controls;
        for (QWidget *w : form.findChildren<QWidget *>()) {
            if (w->focusPolicy() != Qt::NoFocus)
                controls << w;
        }
        QVERIFY(controls.size() > 50);
        for (int round = 0; round < 3; ++round) {
            for (QWidget *w : controls) {
                if (w->objectName() == QLatin1String("BitBtn1"))
                    continue; // it closes the window; its own test covers that
                for (Qt::Key key : keys) {
                    w->setFocus(Qt::OtherFocusReason);
                    QTest::keyClick(w, key);
                    QVERIFY(form.isVisible());
                    QVERIFY(probe.Checked().size() <= 6);
                    QVERIFY(form.Clicks() <= 6);
                    QVERIFY(probe.EnabledBoxes() == (form.Clicks() < 6 ? 49 : 0));
                    for (const QStringList &row : {probe.PickRow(), probe.DrawRow()})
                        QVERIFY(row == QStringList(6, QString()) || RowHolds(row, 0));
                }
            }
        }
        QCOMPARE(form.Clicks(), std::uint8_t{6}); // space on the boxes used up the clicks
    }

    // What assistive technology is told: one window, panes within it, read-only fields that
    // their row's label labels, and each row's numbers on its button once shown.
};

QTEST_MAIN(KeysTest)
#include "tst_keys.moc"
