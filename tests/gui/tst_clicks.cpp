// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The clicks and the lock: every change of a box is a click, by every way a user makes one, the
// sixth locks the grid, and nothing gets past the lock.

#include "form_tests.h"

#include <qpa/qwindowsysteminterface.h>

class ClicksTest : public QObject
{
    Q_OBJECT

  private slots:
    void sixthClickLocks_data()
    {
        QTest::addColumn<Numbers>("clicks");
        QTest::addColumn<Numbers>("checked");
        QTest::addColumn<Way>("way");
        const struct
        {
            const char *name;
            Numbers clicks, checked;
        } cases[] = {
            {"six different", {3, 11, 19, 27, 35, 44}, {3, 11, 19, 27, 35, 44}},
            {"three check-uncheck pairs", {1, 1, 2, 2, 3, 3}, {}},
            {"sixth click unchecks", {1, 2, 3, 4, 5, 5}, {1, 2, 3, 4}},
            {"corners", {1, 7, 43, 49, 25, 7}, {1, 25, 43, 49}},
            {"five clicks stay open", {9, 8, 7, 6, 5}, {5, 6, 7, 8, 9}},
        };
        const struct
        {
            const char *name;
            Way way;
        } ways[] = {{"caption", Way::Caption},
                    {"indicator", Way::Indicator},
                    {"space", Way::Space},
                    {"select key", Way::SelectKey},
                    {"held space", Way::HeldSpace},
                    {"touch", Way::Touch},
                    {"accessible toggle", Way::AccessibleToggle},
                    {"accessible press", Way::AccessiblePress}};
        for (const auto &c : cases) {
            for (const auto &w : ways)
                QTest::addRow("%s, %s", c.name, w.name) << c.clicks << c.checked << w.way;
        }
    }

    void sixthClickLocks()
    {
        QFETCH(Numbers, clicks);
        QFETCH(Numbers, checked);
        QFETCH(Way, way);
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        for (int i = 0; i < clicks.size(); ++i) {
            Press(probe, clicks[i], way);
            QCOMPARE(form.Clicks(), std::uint8_t(i + 1));
            QCOMPARE(probe.EnabledBoxes(), i + 1 < 6 ? 49 : 0);
        }
        QCOMPARE(probe.Checked(), checked);
        if (clicks.size() < 6)
            return;

        // Locked: no mouse, key, double click or accessibility action changes a box, and
        // submitting keeps the lock.
        for (int n : {1, 3, 25, 49}) {
            probe.ClickBox(n);
            probe.ClickIndicator(n);
            probe.DoubleClick(probe.Box(n));
            QTest::keyClick(probe.Box(n), Qt::Key_Space);
            Press(probe, n, Way::SelectKey);
            Press(probe, n, Way::HeldSpace);
            Press(probe, n, Way::Touch);
            Press(probe, n, Way::AccessibleToggle);
            Press(probe, n, Way::AccessiblePress);
        }
        probe.Click(probe.Submit());
        probe.Click(probe.Submit());
        QCOMPARE(probe.Checked(), checked);
        QCOMPARE(probe.EnabledBoxes(), 0);
        QCOMPARE(form.Clicks(), std::uint8_t{6});
    }

    // Only the left button clicks a box; the others, and keys other than Space (and Select,
    // which some keyboards and remote controls have in its place), change nothing and count
    // for nothing.

    void otherButtonsAndKeysAreNoClick()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        QCheckBox *box = probe.Box(20);
        const QPoint at = box->mapTo(&form, box->rect().center());
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton, Qt::BackButton}) {
            QTest::mouseClick(form.windowHandle(), button, {}, at);
            QTest::mouseDClick(form.windowHandle(), button, {}, at);
        }
        for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_X, Qt::Key_1})
            QTest::keyClick(box, Qt::Key(key));
        QCOMPARE(form.Clicks(), std::uint8_t{0});
        QVERIFY(probe.Checked().isEmpty());
        QVERIFY(!box->testAttribute(Qt::WA_InputMethodEnabled)); // no input method reaches it
    }

    // A double click is two changes of the box, and each change counts once.

    void doubleClickCountsEachChange()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        QSignalSpy changes(probe.Box(10), &QCheckBox::toggled);
        probe.DoubleClick(probe.Box(10));
        QCOMPARE(changes.count(), 2);
        QCOMPARE(form.Clicks(), std::uint8_t{2});
        QVERIFY(!probe.Box(10)->isChecked());
    }

    // A press that ends off the box, beside it or on another box, changes no box: no click,
    // however often it happens.

    void pressReleasedElsewhereIsNoClick_data()
    {
        QTest::addColumn<int>("to");
        QTest::newRow("released beside the box") << 0;
        QTest::newRow("released on another box") << 18;
    }

    void pressReleasedElsewhereIsNoClick()
    {
        QFETCH(int, to);
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        QWindow *window = form.windowHandle();
        QCheckBox *box = probe.Box(17);
        const QPoint from = box->mapTo(&form, box->rect().center());
        const QPoint release = to ? probe.Box(to)->mapTo(&form, probe.Box(to)->rect().center())
                                  : box->mapTo(&form, QPoint(box->width() + 7, 8));
        QVERIFY(!to || form.childAt(release) == probe.Box(to));
        QVERIFY(to || form.childAt(release)->objectName() == QLatin1String("Panel3"));
        for (int i = 0; i < 6; ++i) {
            QTest::mousePress(window, Qt::LeftButton, {}, from);
            QTest::mouseMove(window, (from + release) / 2);
            QTest::mouseMove(window, release);
            QTest::mouseRelease(window, Qt::LeftButton, {}, release);
        }
        QCOMPARE(form.Clicks(), std::uint8_t{0});
        QVERIFY(probe.Checked().isEmpty());
        QCOMPARE(probe.EnabledBoxes(), 49);
        probe.ClickBox(17); // a whole click still counts
        QCOMPARE(form.Clicks(), std::uint8_t{1});
        QCOMPARE(probe.Checked(), Numbers{17});
    }

    // A touch that the system takes over ends in a cancel: on a box or a button it clicks
    // nothing, leaves nothing held down, and the next taps count as ever, to the lock.

    void cancelledTouchIsNoClick()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        QWindow *window = form.windowHandle();
        for (QAbstractButton *pressed : {static_cast<QAbstractButton *>(probe.Box(17)),
                                         static_cast<QAbstractButton *>(probe.Submit())}) {
            QSignalSpy clicked(pressed, &QAbstractButton::clicked);
            const QPoint at = pressed->mapTo(&form, pressed->rect().center());
            QTest::touchEvent(window, TouchScreen()).press(0, at);
            QVERIFY(pressed->isDown());
            QWindowSystemInterface::handleTouchCancelEvent<
                QWindowSystemInterface::SynchronousDelivery>(window, TouchScreen());
            QVERIFY(!pressed->isDown());
            QCOMPARE(clicked.count(), 0);
        }
        QCOMPARE(form.Clicks(), std::uint8_t{0});
        QVERIFY(probe.Checked().isEmpty());
        QVERIFY(probe.Edit(7)->text().isEmpty());
        for (int n : {17, 3, 11, 19, 20, 45})
            Press(probe, n, Way::Touch);
        QCOMPARE(form.Clicks(), std::uint8_t{6});
        QCOMPARE(probe.Checked(), (Numbers{3, 11, 17, 19, 20, 45}));
        QCOMPARE(probe.EnabledBoxes(), 0);
    }

    // The window seeds its generator once, while it is created, from one reading of the clock
    // at its full resolution, and every draw after that continues one sequence.

    void everyChangeOfStateCounts()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        for (int n = 1; n <= 5; ++n)
            probe.Box(n)->setChecked(true);
        probe.Box(5)->setChecked(true); // no change, no click
        QCOMPARE(form.Clicks(), std::uint8_t{5});
        QCOMPARE(probe.EnabledBoxes(), 49);
        probe.Box(2)->toggle();
        QCOMPARE(form.Clicks(), std::uint8_t{6});
        QCOMPARE(probe.EnabledBoxes(), 0);
    }

    // An accessibility tool's press lands a moment after it is asked for; if the sixth click
    // comes from another route in between, the locked box stays as it is.

    void pressLandingAfterTheLockChangesNothing()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        for (int n : {1, 2, 3, 4, 5})
            probe.ClickBox(n);
        QSignalSpy landed(probe.Box(30), &QAbstractButton::clicked);
        probe.Act(probe.Box(30), QAccessibleActionInterface::pressAction());
        QCOMPARE(landed.count(), 0);                                          // still on its way
        probe.Act(probe.Box(31), QAccessibleActionInterface::toggleAction()); // the sixth
        QCOMPARE(probe.EnabledBoxes(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(landed.count(), 1, WaitCeiling);
        QCOMPARE(probe.Checked(), (Numbers{1, 2, 3, 4, 5, 31}));
        QCOMPARE(form.Clicks(), std::uint8_t{6});
    }
};

QTEST_MAIN(ClicksTest)
#include "tst_clicks.moc"
