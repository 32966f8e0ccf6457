// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The layout as the table gives it, at every scaling: every control in its place, in its font,
// every caption whole.

#include "form_tests.h"

// Shows a real TForm1 and compares it with fixed pixel values, then measures whether each caption
// fits the widget that carries it. The two slots each build and show their own form, so neither
// depends on state the other left behind.
class LayoutTest : public QObject
{
    Q_OBJECT

  private slots:
    void layoutMatchesTheTable()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Zarno"));
        // List equality asks for exactly this one size, so an icon with a further size fails as
        // well.
        QCOMPARE(form.windowIcon().availableSizes(), QList<QSize>{QSize(48, 48)});
        // The outer size: on Windows the window with the frame that the system draws, once
        // fitted to it; offscreen, where Qt only feigns a frame, the client area.
#ifdef Q_OS_WIN
        QTRY_COMPARE_WITH_TIMEOUT(ShownFrame(form), QRect(200, 133, 713, 409), WaitCeiling);
#else
        QCOMPARE(form.size(), QSize(713, 409));
        QCOMPARE(form.frameGeometry().topLeft(), QPoint(200, 133));
#endif
        // QFontInfo reports the font that was actually matched, whereas the QFont holds only what
        // was requested.
        QCOMPARE(QFontInfo(form.font()).pixelSize(), 11);
        qInfo("the layout's font: %s", qPrintable(QFontInfo(form.font()).family()));

        for (const Expected &e : Table) {
            auto *w = form.findChild<QWidget *>(QLatin1String(e.name));
            // A failed check returns from the slot, so a missing control is reported by name
            // before w is dereferenced.
            QVERIFY2(w, e.name);
            QCOMPARE(w->parentWidget()->objectName(), QLatin1String(e.parent));
            // geometry() is relative to the parent, so the place means something only together
            // with the parent checked just before.
            QCOMPARE(w->geometry(), e.place);
            QCOMPARE(TextOf(w), QString::fromUtf8(e.text));
            QCOMPARE(QFontInfo(w->font()).pixelSize(), e.fontPixels);
            QVERIFY2(w->isVisible(), e.name);
        }
        FormProbe probe(form);
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 7; ++column) {
                // Row 2, column 3 gives box 7 * 2 + 3 + 1 = 18, expected at x = 24 + 144 = 168 and
                // y = 24 + 96 = 120 within the panel.
                const int n = 7 * row + column + 1;
                QCheckBox *box = probe.Box(n);
                QCOMPARE(box->parentWidget()->objectName(), QStringLiteral("Panel3"));
                QCOMPARE(box->geometry(), QRect(24 + 48 * column, 24 + 48 * row, 33, 17));
                QCOMPARE(box->text(), QString::number(n));
                QCOMPARE(QFontInfo(box->font()).pixelSize(), 13);
            }
        }
        QCOMPARE(probe.Setting(0)->text(), QStringLiteral("einmal ziehen"));
        QCOMPARE(probe.Setting(1)->text(), QStringLiteral("ziehen bis 4er"));
        QVERIFY(!probe.Close()->icon().isNull());
        QCOMPARE(probe.Edit(3)->accessibleName(), QStringLiteral("Gewinnzahlen: Zahl 3"));
        // Field numbers run on from one row to the next, while the accessible name counts within
        // its row: 9 - 6 = 3.
        QCOMPARE(probe.Edit(9)->accessibleName(), QStringLiteral("Ausgewählt: Zahl 3"));
    }

    void noCaptionIsCut()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        // The search is recursive, so controls nested in panels are measured too, but not the form
        // itself.
        for (QWidget *w : form.findChildren<QWidget *>()) {
            // The widths below hold only for the font in use; with some other fallback font the
            // fit would prove nothing about the intended layout.
            const QString family = QFontInfo(w->font()).family();
            QVERIFY2(family == QLatin1String("MS Sans Serif") ||
                         family == QLatin1String("Liberation Sans"),
                     qPrintable(family));
            const QFontMetrics metrics = w->fontMetrics();
            const QStyle *style = w->style();
            QString text = TextOf(w);
            // The ampersand marks a shortcut letter and is not drawn, so its width must not count.
            text.remove(QLatin1Char('&'));
            // This is the bare text; the branches below add what each kind of widget draws beside
            // it.
            int needed = metrics.horizontalAdvance(text);
            if (qobject_cast<QCheckBox *>(w)) {
                needed += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                          style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
            } else if (qobject_cast<QRadioButton *>(w)) {
                needed += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                          style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
            } else if (auto *button = qobject_cast<QPushButton *>(w)) {
                if (!button->icon().isNull())
                    needed += button->iconSize().width() + 4;
                // Counted twice, for the left and the right edge.
                needed += 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
            } else if (qobject_cast<QLineEdit *>(w)) {
                // The widest number a field shows, inside the field's frame.
                needed = metrics.horizontalAdvance(QStringLiteral("49")) +
                         2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) + 4;
            } else if (qobject_cast<QGroupBox *>(w)) {
                needed += 2 * metrics.averageCharWidth();
            }
            QVERIFY2(needed <= w->width(), qPrintable(QStringLiteral("%1 needs %2 px of %3")
                                                          .arg(w->objectName())
                                                          .arg(needed)
                                                          .arg(w->width())));
            // Widgets without text are exempt, as they may be lower than one line of their font.
            QVERIFY2(text.isEmpty() || metrics.height() <= w->height(),
                     qPrintable(w->objectName()));
        }
    }
};

QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
