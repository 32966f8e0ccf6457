// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The colours the theme gives, in light, dark and high-contrast palettes, followed as the palette
// changes.

#include "form_tests.h"

// Changes the application palette while two TForm1 windows are open, one with its grid locked by
// six ticks and one untouched. Colours are then gathered both from the widgets' palettes and from
// drawn pixels, and judged by contrast ratio or exact match. The readings are taken while the
// theme is in force and checked only after the earlier palette is back.
class PaletteTest : public QObject
{
    Q_OBJECT

  private slots:
    void coloursFollowThePalette_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light") << QColor(0xef, 0xef, 0xef) << QColor(Qt::black);
        QTest::newRow("dark") << QColor(0x2b, 0x2b, 0x2b) << QColor(0xf0, 0xf0, 0xf0);
        QTest::newRow("Adwaita dark") << QColor(0x32, 0x32, 0x32) << QColor(Qt::white);
    }

    void coloursFollowThePalette()
    {
        QFETCH(QColor, window);
        QFETCH(QColor, text);
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        for (int n : {1, 2, 3, 4, 5, 6})
            probe.ClickBox(n);
        // This constructor gives the same colours to the active, inactive and disabled groups, so
        // the greys have to be set per group afterwards.
        QPalette theme(text, window, window.lighter(), window.darker(), window.darker(120), text,
                       text, window, window);
        // Half-way in each channel: black on 239 gives about 120. That is only some 3.9 : 1
        // against the light window, so a locked number left in this grey would miss the 4.5
        // checked below.
        const QColor grey = QColor::fromRgbF((text.redF() + window.redF()) / 2,
                                             (text.greenF() + window.greenF()) / 2,
                                             (text.blueF() + window.blueF()) / 2);
        for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            theme.setColor(QPalette::Disabled, role, grey); // as themes grey out what is disabled
        // Differs from the text colour on purpose: the last check passes only if box 7 does not
        // take its inactive number colour from here.
        theme.setColor(QPalette::Inactive, QPalette::WindowText, grey);
        TForm1 open(TestWords(2)); // a window whose grid is not locked
        SHOW_FORM(open);
        const QPalette before = QApplication::palette();
        QApplication::setPalette(theme);
        // Both windows must have taken the new palette before anything is read, or the readings
        // would mix two themes.
        QTRY_COMPARE_WITH_TIMEOUT(form.palette().color(QPalette::Window), window,
                                  WaitCeiling); // as a theme change comes
        QTRY_COMPARE_WITH_TIMEOUT(open.palette().color(QPalette::Window), window, WaitCeiling);
        // The inside of box 7's indicator, as drawn in each window.
        auto inside = [](QCheckBox *box) {
            // The style needs the box's own rectangle and state to say where its indicator lies.
            QStyleOptionButton option;
            option.initFrom(box);
            const QPoint centre =
                box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
            return box->grab().toImage().pixelColor(centre);
        };
        const QColor lockedInside = inside(probe.Box(7));
        const QColor openInside = inside(FormProbe(open).Box(7));
        const QColor inactiveNumber =
            FormProbe(open).Box(7)->palette().color(QPalette::Inactive, QPalette::WindowText);
        // Relative luminance of an sRGB colour: channels are made linear first, then weighted by
        // factors that sum to 1, so black gives 0 and white 1.
        auto luminance = [](const QColor &c) {
            auto linear = [](qreal v) {
                return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) +
                   0.0722 * linear(c.blueF());
        };
        // The lighter colour goes on top, so argument order does not matter: equal colours give 1,
        // black and white 1.05 / 0.05 = 21.
        auto contrast = [&](const QColor &a, const QColor &b) {
            const qreal la = luminance(a), lb = luminance(b);
            return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
        };
        const QPalette field = probe.Edit(7)->palette();
        const qreal rows = contrast(field.color(QPalette::Disabled, QPalette::Text),
                                    field.color(QPalette::Disabled, QPalette::Base));
        const QPalette box = probe.Box(1)->palette();
        const qreal number = contrast(box.color(QPalette::Disabled, QPalette::WindowText),
                                      theme.color(QPalette::Window));
        const QImage glyph = probe.Close()->icon().pixmap(16).toImage();
        // Stays 0 if the icon has no opaque pixel, which then fails the check for 3.
        qreal cross = 0;
        for (int y = 0; y < glyph.height(); ++y) {
            for (int x = 0; x < glyph.width(); ++x) {
                const QColor c = glyph.pixelColor(x, y);
                // Smoothed edge pixels are partly transparent and their colour alone is not what
                // shows, so they are left out.
                if (c.alpha() == 255)
                    cross = std::max(cross, contrast(c, theme.color(QPalette::Button)));
            }
        }
        // Restored before the checks, since a failing one returns from the function at once and
        // would leave the theme set for later rows.
        QApplication::setPalette(before);
        // The theme's own colours, not ones kept from the palette before.
        QCOMPARE(field.color(QPalette::Disabled, QPalette::Text), text);
        QCOMPARE(field.color(QPalette::Disabled, QPalette::Base), window);
        QCOMPARE(glyph.pixelColor(8, 8), text);
        QVERIFY2(rows >= 7, qPrintable(QString::number(rows)));
        QVERIFY2(number >= 4.5, qPrintable(QString::number(number)));
        QVERIFY2(cross >= 3, qPrintable(QString::number(cross)));
        // Identical insides would give exactly 1, so 1.1 asks for a visible difference between
        // locked and open boxes.
        const qreal apart = contrast(lockedInside, openInside);
        QVERIFY2(apart >= 1.1, qPrintable(QStringLiteral("%1 against %2: %3")
                                              .arg(lockedInside.name(), openInside.name())
                                              .arg(apart)));
        QCOMPARE(inactiveNumber, text);
    }
};

QTEST_MAIN(PaletteTest)
#include "tst_palette.moc"
