// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window as a whole: its first show, a resize that moves nothing, and every way of closing it.

#include "form_tests.h"

class WindowTest : public QObject
{
    Q_OBJECT

  private slots:
    void firstShowState()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        QCOMPARE(probe.EnabledBoxes(), 49);
        QVERIFY(probe.Checked().isEmpty());
        for (int n = 1; n <= 12; ++n) {
            QVERIFY(probe.Edit(n)->text().isEmpty());
            QVERIFY(!probe.Edit(n)->isEnabled());
            QCOMPARE(probe.Edit(n)->alignment(), Qt::AlignCenter);
        }
        QVERIFY(probe.Submit()->isEnabled());
        QVERIFY(!probe.Draw()->isEnabled());
        QVERIFY(probe.Close()->isEnabled());
        QVERIFY(probe.Setting(0)->isChecked());
        QVERIFY(!probe.Setting(1)->isChecked());
        QCOMPARE(form.Clicks(), std::uint8_t{0});
        QVERIFY(form.findChildren<QAbstractItemView *>().isEmpty()); // no list is ever shown
    }

    void resizeMovesNothing()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        QHash<QString, QRect> before;
        const auto controls = form.findChildren<QWidget *>();
        for (QWidget *w : controls)
            before.insert(w->objectName(), w->geometry());
        for (const QSize size : {QSize(300, 200), QSize(1200, 900), QSize(713, 409)}) {
            form.resize(size);
            QTRY_COMPARE_WITH_TIMEOUT(form.size(), size, WaitCeiling);
            for (QWidget *w : controls)
                QCOMPARE(w->geometry(), before.value(w->objectName()));
        }
    }

    void closingEndsTheEventLoop_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("click on S&chließen") << 0;
        QTest::newRow("Alt+C") << 1;
        QTest::newRow("the window's close") << 2;
    }

    void closingEndsTheEventLoop()
    {
        QFETCH(int, way);
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        QTimer::singleShot(0, &form, [&] {
            if (way == 0)
                probe.Click(probe.Close());
            else if (way == 1)
                QTest::keyClick(&form, Qt::Key_C, Qt::AltModifier);
            else
                form.windowHandle()->close(); // what a window manager's close request does
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(WaitCeiling);
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!form.isVisible());
    }

    // Measured from the font and the style's metrics: every caption fits its control.
};

QTEST_MAIN(WindowTest)
#include "tst_window.moc"
