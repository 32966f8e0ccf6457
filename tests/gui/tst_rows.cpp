// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The two rows: the picks and the draw, in text order, from a seeded generator.

#include "form_tests.h"

class RowsTest : public QObject
{
    Q_OBJECT

  private slots:
    void typicalRun()
    {
        TForm1 form(ScriptedWords({41, 6, 14, 32, 1, 27}));
        SHOW_FORM(form);
        FormProbe probe(form);
        for (int n : {3, 11, 19, 27, 35}) {
            probe.ClickBox(n);
            QCOMPARE(probe.EnabledBoxes(), 49);
        }
        probe.ClickBox(44);
        QCOMPARE(probe.EnabledBoxes(), 0);
        QCOMPARE(probe.Checked(), (Numbers{3, 11, 19, 27, 35, 44}));
        QVERIFY(!probe.Draw()->isEnabled());

        probe.Click(probe.Submit());
        QCOMPARE(probe.PickRow(), (QStringList{"11", "19", "27", "3", "35", "44"}));
        QVERIFY(probe.Draw()->isEnabled());
        QCOMPARE(probe.DrawRow(), QStringList(6, QString()));

        probe.Click(probe.Draw());
        QCOMPARE(probe.DrawRow(), (QStringList{"15", "2", "28", "33", "42", "7"}));
        QCOMPARE(probe.PickRow(), (QStringList{"11", "19", "27", "3", "35", "44"}));
    }

    void generatorIsSeededOnceFromTheClock()
    {
        using namespace std::chrono;
        // Twenty draws from a window whose clock reads start and then runs on.
        auto drawRows = [](nanoseconds start, QStringList *rows) {
            nanoseconds time = start;
            int reads = 0;
            TForm1 form(Clock([&] {
                ++reads;
                return time;
            }));
            QCOMPARE(reads, 1); // while the window is created, before it shows
            SHOW_FORM(form);
            FormProbe probe(form);
            probe.Click(probe.Submit());
            for (int i = 0; i < 20; ++i) {
                time += milliseconds(7); // the generator must not look again
                probe.Click(probe.Draw());
                *rows << probe.DrawRow().join(QLatin1Char(','));
            }
            QCOMPARE(reads, 1);
        };
        const nanoseconds start = seconds(1797400000) + nanoseconds(123456789);
        QStringList rows, nanosecondLater;
        drawRows(start, &rows);
        drawRows(start + nanoseconds(1), &nanosecondLater);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(rows.size(), 20);
        const RandomWords twin = TestWords(static_cast<std::uint64_t>(start.count()));
        for (const QString &row : rows)
            QCOMPARE(row, InTextOrder(DrawSix(twin)).join(QLatin1Char(',')));
        QVERIFY(nanosecondLater != rows); // two starts a nanosecond apart draw differently
    }

    // What counts is the change of a box's state, whatever made it: a route that the tests
    // do not know of counts as well, here a change made from code.

    void submitShowsPicksInTextOrder_data()
    {
        QTest::addColumn<Numbers>("ticked");
        QTest::addColumn<QStringList>("row");
        QTest::newRow("six") << Numbers{3, 11, 19, 27, 35, 44}
                             << QStringList{"11", "19", "27", "3", "35", "44"};
        QTest::newRow("three") << Numbers{5, 17, 23} << QStringList{"0", "0", "0", "17", "23", "5"};
        QTest::newRow("none") << Numbers{} << QStringList(6, QStringLiteral("0"));
        QTest::newRow("1, 9 and 10")
            << Numbers{9, 10, 1} << QStringList{"0", "0", "0", "1", "10", "9"};
        QTest::newRow("both ends") << Numbers{49, 1} << QStringList{"0", "0", "0", "0", "1", "49"};
    }

    void submitShowsPicksInTextOrder()
    {
        QFETCH(Numbers, ticked);
        QFETCH(QStringList, row);
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        for (int n : ticked)
            probe.ClickBox(n);
        probe.Click(probe.Submit());
        QCOMPARE(probe.PickRow(), row);
        QVERIFY(probe.Draw()->isEnabled());
        QCOMPARE(probe.DrawRow(), QStringList(6, QString()));
        probe.Click(probe.Submit()); // a second press shows the same row
        QCOMPARE(probe.PickRow(), row);
        std::sort(ticked.begin(), ticked.end());
        QCOMPARE(probe.Checked(), ticked); // submitting leaves the boxes as they were
    }

    // Before the lock the user may change the boxes and submit again: the row follows them.

    void resubmitReplacesTheRow()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        probe.ClickBox(20);
        probe.ClickBox(2);
        probe.Click(probe.Submit());
        QCOMPARE(probe.PickRow(), (QStringList{"0", "0", "0", "0", "2", "20"}));
        probe.ClickBox(20);
        probe.ClickBox(48);
        probe.Click(probe.Submit());
        QCOMPARE(probe.PickRow(), (QStringList{"0", "0", "0", "0", "2", "48"}));
    }

    // The window lets no seventh box be checked; should one be, the row still has six slots.

    void surplusCheckedBoxesStayOutOfTheRow()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        for (int n = 49; n >= 1; --n)
            probe.Box(n)->setChecked(true);
        probe.Click(probe.Submit());
        QCOMPARE(probe.PickRow(), (QStringList{"1", "2", "3", "4", "5", "6"}));
    }

    void drawsAreDistinctAndInTextOrder()
    {
        const std::uint64_t seed = 4242;
        TForm1 form(TestWords(seed));
        SHOW_FORM(form);
        FormProbe probe(form);
        for (int n : {8, 16, 24})
            probe.ClickBox(n);
        probe.Click(probe.Submit());
        const QStringList picks = probe.PickRow();

        const RandomWords twin = TestWords(seed); // the same sequence, drawn without the window
        std::set<QString> seen;
        for (int i = 0; i < 300; ++i) {
            probe.Click(probe.Draw());
            const QStringList row = probe.DrawRow();
            const auto drawn = DrawSix(twin);
            QCOMPARE(row, InTextOrder(drawn));
            QVERIFY(RowHolds(row, 1));
            QCOMPARE(std::set<QString>(row.begin(), row.end()).size(), std::size_t{6});
            seen.insert(row.begin(), row.end());
            QCOMPARE(probe.PickRow(), picks);
            QCOMPARE(probe.Checked(), (Numbers{8, 16, 24}));
            QCOMPARE(probe.EnabledBoxes(), 49);
            QCOMPARE(form.Clicks(), std::uint8_t{3});
        }
        QVERIFY(seen.count(QStringLiteral("1")) && seen.count(QStringLiteral("49")));
    }

    void drawButtonDoesNothingBeforeASubmission()
    {
        TForm1 form(ScriptedWords({})); // any word taken fails the test
        SHOW_FORM(form);
        FormProbe probe(form);
        probe.Click(probe.Draw());
        probe.DoubleClick(probe.Draw());
        QTest::keyClick(probe.Draw(), Qt::Key_Space);
        QCOMPARE(probe.DrawRow(), QStringList(6, QString()));
    }

    void settingChangesNoDraw()
    {
        TForm1 once(TestWords(99)), untilFour(TestWords(99));
        SHOW_FORM(untilFour);
        FormProbe probe(untilFour);
        probe.ClickCaption(probe.Setting(1));
        QVERIFY(probe.Setting(1)->isChecked());
        QVERIFY(!probe.Setting(0)->isChecked());
        FormProbe reference(once);
        for (FormProbe *p : {&probe, &reference})
            p->Submit()->click();
        for (int i = 0; i < 20; ++i) {
            probe.Click(probe.Draw());
            reference.Draw()->click();
            QCOMPARE(probe.DrawRow(), reference.DrawRow());
        }
        QCOMPARE(probe.PickRow(), QStringList(6, QStringLiteral("0")));
    }

    // Keys of every kind on every control that takes focus: whatever they trigger,
    // the rows stay whole and valid and the lock holds.
};

QTEST_MAIN(RowsTest)
#include "tst_rows.moc"
