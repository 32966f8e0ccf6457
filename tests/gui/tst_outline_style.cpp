// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Outlines and the focus ring as a low-vision player sees them, measured from the pixels of a
// real TForm1 under several themes: every enabled control stands out from the window, and the
// focus changes a ring of pixels at least as large as a two-pixel perimeter of its control.

#include "form_probe.h"
#include "gui/outline_style.h"
#include "gui/theme_colours.h"

#include <QApplication>
#include <QFocusFrame>
#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <vector>

Q_DECLARE_METATYPE(QPalette)

namespace {

// A theme as a palette: black on white, white on black, a dark one derived from its button
// colour as Qt derives it, and the default.
QPalette HighContrast(const QColor &text, const QColor &window)
{
    QPalette p(window);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                            QPalette::BrightText, QPalette::HighlightedText})
        p.setColor(role, text);
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button,
                            QPalette::AlternateBase, QPalette::Light, QPalette::Midlight})
        p.setColor(role, window);
    p.setColor(QPalette::Highlight, text);
    return p;
}

// Windows' high-contrast black scheme as Qt's Windows theme turns it into a palette: white on
// black, the light colour of the bevels white, disabled text half-way between the two.
QPalette WindowsHighContrast()
{
    QPalette p = HighContrast(Qt::white, Qt::black);
    p.setColor(QPalette::Light, Qt::white);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x7f, 0x7f, 0x7f));
    return p;
}

// What the window shows, in device pixels, and where a control lies in it.
struct Shot
{
    QImage image;
    qreal ratio;

    QRect Device(const QRect &logical) const
    {
        return {qRound(logical.x() * ratio), qRound(logical.y() * ratio),
                qRound(logical.width() * ratio), qRound(logical.height() * ratio)};
    }
};

Shot Take(TForm1 &form)
{
    const QPixmap pixmap = form.grab();
    return {pixmap.toImage().convertToFormat(QImage::Format_RGB32), pixmap.devicePixelRatio()};
}

QRect InForm(const TForm1 &form, const QWidget *control, const QRect &part)
{
    return QRect(control->mapTo(&form, part.topLeft()), part.size());
}

// Pixels within area that differ by 3 : 1 or more between two shots.
int Changed(const Shot &a, const Shot &b, const QRect &area)
{
    int count = 0;
    const QRect device = a.Device(area).intersected(a.image.rect());
    for (int y = device.top(); y <= device.bottom(); ++y) {
        for (int x = device.left(); x <= device.right(); ++x) {
            if (ContrastRatio(a.image.pixelColor(x, y), b.image.pixelColor(x, y)) >=
                NonTextContrast)
                ++count;
        }
    }
    return count;
}

// How the least distinct side of an outline stands out: at the middle and the quarters of
// each side (only the middle for a round one), the strongest of the two outermost pixel rows
// inside against the pixel two pixels outside.
double WeakestSide(const Shot &shot, const QRect &logical, bool round)
{
    const QRect r = shot.Device(logical);
    const int out = qRound(2 * shot.ratio), depth = qRound(2 * shot.ratio);
    double weakest = 21;
    auto side = [&](QPoint edge, QPoint inward) {
        const QColor outside = shot.image.pixelColor(edge - inward * out);
        double best = 1;
        for (int d = 0; d < depth; ++d)
            best = std::max(best, ContrastRatio(shot.image.pixelColor(edge + inward * d), outside));
        weakest = std::min(weakest, best);
    };
    const auto spots = round ? std::vector<double>{0.5} : std::vector<double>{0.25, 0.5, 0.75};
    for (const double at : spots) {
        const int x = r.left() + int(r.width() * at), y = r.top() + int(r.height() * at);
        side({x, r.top()}, {0, 1});
        side({x, r.bottom()}, {0, -1});
        side({r.left(), y}, {1, 0});
        side({r.right(), y}, {-1, 0});
    }
    return weakest;
}

// The area of a ring two pixels wide inside a control's rectangle, in device pixels.
int TwoPixelPerimeter(const QSize &size, qreal ratio)
{
    const int w = qRound(size.width() * ratio), h = qRound(size.height() * ratio);
    const int two = qRound(2 * ratio);
    return w * h - (w - 2 * two) * (h - 2 * two);
}

// The indicator of a check box or radio item, where the style puts it.
QRect Indicator(QAbstractButton *button, QStyle::SubElement element)
{
    QStyleOptionButton option;
    option.initFrom(button);
    return button->style()->subElementRect(element, &option, button);
}

} // namespace

class OutlineStyleTest : public QObject
{
    Q_OBJECT

  private slots:
    void cleanup() { QApplication::setPalette(QPalette()); }

    void themes_data()
    {
        QTest::addColumn<QPalette>("theme");
        QTest::newRow("default") << QPalette();
        QTest::newRow("dark") << QPalette(QColor(0x35, 0x35, 0x35));
        QTest::newRow("black on white") << HighContrast(Qt::black, Qt::white);
        QTest::newRow("white on black") << HighContrast(Qt::white, Qt::black);
    }

    // The colours themselves, in each theme: against the window and the buttons.
    void coloursStandOut_data() { themes_data(); }
    void coloursStandOut()
    {
        QFETCH(QPalette, theme);
        for (const QColor &colour : {OutlineColour(theme), FocusColour(theme)}) {
            for (const auto around : {QPalette::Window, QPalette::Button}) {
                QVERIFY2(ContrastRatio(colour, theme.color(around)) >= NonTextContrast,
                         qPrintable(colour.name() + QStringLiteral(" on ") +
                                    theme.color(around).name()));
            }
        }
    }

    // The focus moved by keyboard from control to control; for each, the ring's pixels, and
    // what the control shows inside unchanged (its caption and tick are not covered).
    void focusRingIsLargeAndLeavesTheControlAlone_data() { themes_data(); }
    void focusRingIsLargeAndLeavesTheControlAlone()
    {
        QFETCH(QPalette, theme);
        QApplication::setPalette(theme);
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        auto focusBy = [&](Qt::Key key, Qt::KeyboardModifiers modifiers, QWidget *lands) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            QCOMPARE(QApplication::focusWidget(), lands);
        };
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), probe.Box(1), WaitCeiling);
        focusBy(Qt::Key_Down, {}, probe.Box(8));
        focusBy(Qt::Key_Down, {}, probe.Box(15));
        focusBy(Qt::Key_Right, {}, probe.Box(16));
        focusBy(Qt::Key_Right, {}, probe.Box(17));
        QTest::keyClick(probe.Box(17), Qt::Key_Space); // ticked: its mark must stay visible
        QVERIFY(probe.Box(17)->isChecked());
        const Shot box17 = Take(form);
        focusBy(Qt::Key_Right, {}, probe.Box(18));
        const Shot box18 = Take(form);
        focusBy(Qt::Key_End, Qt::ControlModifier, probe.Box(49));
        focusBy(Qt::Key_Tab, {}, probe.Submit());
        const Shot submit = Take(form);
        focusBy(Qt::Key_Tab, {}, probe.Close()); // past the disabled Zahlen ziehen
        const Shot close = Take(form);
        focusBy(Qt::Key_Tab, {}, probe.Setting(0));
        const Shot setting = Take(form);

        struct Case
        {
            QWidget *control;
            const Shot &focused, &unfocused;
        };
        for (const Case &c :
             {Case{probe.Box(17), box17, box18}, Case{probe.Submit(), submit, close},
              Case{probe.Close(), close, setting}, Case{probe.Setting(0), setting, close}}) {
            const QRect place = InForm(form, c.control, c.control->rect());
            const int margin = OutlineStyle::RingWidth + OutlineStyle::RingGap + 1;
            const int ring =
                Changed(c.focused, c.unfocused, place.adjusted(-margin, -margin, margin, margin));
            const int needed = TwoPixelPerimeter(place.size(), c.focused.ratio);
            QVERIFY2(ring >= needed, qPrintable(QStringLiteral("%1: %2 pixels change, %3 needed")
                                                    .arg(c.control->objectName())
                                                    .arg(ring)
                                                    .arg(needed)));
            QCOMPARE(Changed(c.focused, c.unfocused, place), 0);
        }
    }

    // At the lock the focus moves to Abschicken, and the ring goes with it.
    void ringFollowsTheFocusAtTheLock()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), probe.Box(1), WaitCeiling);
        for (int click = 1; click <= 6; ++click) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            if (click < 6)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        }
        QCOMPARE(probe.EnabledBoxes(), 0);
        QCOMPARE(QApplication::focusWidget(), probe.Submit());
        const auto *ring = form.findChild<QFocusFrame *>();
        QVERIFY(ring && ring->isVisible());
        QCOMPARE(ring->widget(), probe.Submit());
    }

    // A disabled caption in a scheme whose light colour is far from the button's: drawn in the
    // disabled colour alone, with no bright copy that would make it look enabled.
    void disabledCaptionLooksDisabled()
    {
        QApplication::setPalette(WindowsHighContrast());
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        QPushButton *draw = probe.Draw();
        QVERIFY(!draw->isEnabled());
        const Shot shot = Take(form);
        const QRect inside = shot.Device(InForm(form, draw, draw->rect().adjusted(3, 3, -3, -3)));
        const QColor greyed = draw->palette().color(QPalette::Disabled, QPalette::ButtonText);
        const QColor face = draw->palette().color(QPalette::Disabled, QPalette::Button);
        double strongest = 1;
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x)
                strongest = std::max(strongest, ContrastRatio(shot.image.pixelColor(x, y), face));
        }
        // The caption is there, and nothing of it stands out more than the disabled colour
        // does (smoothed text may come a little short of it).
        const double disabled = ContrastRatio(greyed, face);
        QVERIFY2(strongest >= NonTextContrast && strongest <= disabled + 0.2,
                 qPrintable(QStringLiteral("%1 : 1 against the disabled colour's %2 : 1")
                                .arg(strongest)
                                .arg(disabled)));
    }

    // Every enabled control that the player works, unfocused: its outline on all four sides.
    void outlinesStandOut_data() { themes_data(); }
    void outlinesStandOut()
    {
        QFETCH(QPalette, theme);
        QApplication::setPalette(theme);
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        probe.Box(1)->clearFocus(); // nothing focused: the plain outlines
        const Shot shot = Take(form);
        struct Outline
        {
            QAbstractButton *control;
            QRect place; // in the control
            bool round;
        };
        QList<Outline> outlines;
        for (const int n : {1, 17, 49}) {
            QCheckBox *box = probe.Box(n);
            outlines.append({box, Indicator(box, QStyle::SE_CheckBoxIndicator), false});
        }
        for (QPushButton *button : {probe.Submit(), probe.Close()})
            outlines.append({button, button->rect(), false});
        for (const int item : {0, 1}) {
            QRadioButton *radio = probe.Setting(item);
            outlines.append({radio, Indicator(radio, QStyle::SE_RadioButtonIndicator), true});
        }
        for (const Outline &o : outlines) {
            const double ratio = WeakestSide(shot, InForm(form, o.control, o.place), o.round);
            QVERIFY2(ratio >= NonTextContrast, qPrintable(QStringLiteral("%1 outline at %2 : 1")
                                                              .arg(o.control->objectName())
                                                              .arg(ratio, 0, 'f', 2)));
        }
    }
};

QTEST_MAIN(OutlineStyleTest)
#include "tst_outline_style.moc"
