// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/theme_colours.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <cmath>

namespace {

double Luminance(const QColor &colour)
{
    auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

// The first colour on the way from from to towards that stands apart from from by ratio, in
// the eight bits a channel that the screen shows.
QColor TowardsContrast(const QColor &from, const QColor &towards, double ratio)
{
    const QColor a = from.toRgb(), b = towards.toRgb();
    constexpr int Steps = 64;
    for (int step = 1; step < Steps; ++step) {
        auto channel = [step](int x, int y) { return x + (y - x) * step / Steps; };
        const QColor mixed(channel(a.red(), b.red()), channel(a.green(), b.green()),
                           channel(a.blue(), b.blue()));
        if (ContrastRatio(mixed, from) >= ratio)
            return mixed;
    }
    return b;
}

} // namespace

double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor StandingOut(const QPalette &palette, std::initializer_list<QPalette::ColorRole> roles)
{
    QColor colour;
    for (const QPalette::ColorRole role : roles) {
        colour = palette.color(role);
        if (ContrastRatio(colour, palette.color(QPalette::Window)) >= NonTextContrast &&
            ContrastRatio(colour, palette.color(QPalette::Button)) >= NonTextContrast)
            break;
    }
    return colour;
}

QColor OutlineColour(const QPalette &palette)
{
    return StandingOut(palette, {QPalette::Shadow, QPalette::WindowText});
}

QColor FocusColour(const QPalette &palette)
{
    return StandingOut(palette, {QPalette::Highlight, QPalette::WindowText});
}

QPalette ReadOnlyPalette(QPalette field, const QPalette &theme)
{
    field.setColor(QPalette::Disabled, QPalette::Text,
                   theme.color(QPalette::Active, QPalette::Text));
    field.setColor(QPalette::Disabled, QPalette::Base,
                   theme.color(QPalette::Active, QPalette::Window));
    return field;
}

QPalette LockedBoxPalette(QPalette box, const QPalette &theme, bool ticked)
{
    box.setColor(QPalette::Disabled, QPalette::Text, theme.color(QPalette::Active, QPalette::Text));
    box.setColor(QPalette::Disabled, QPalette::WindowText,
                 theme.color(ticked ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    // Some themes (GTK's Adwaita under Qt 6.8) give edit fields the window's colour, and
    // grey an inactive window's text as if it were disabled.
    box.setColor(QPalette::Inactive, QPalette::WindowText,
                 theme.color(QPalette::Active, QPalette::WindowText));
    const QColor open = theme.color(QPalette::Active, QPalette::Base);
    QColor locked = theme.color(QPalette::Disabled, QPalette::Window);
    if (ContrastRatio(locked, open) < LockedContrast)
        locked = TowardsContrast(open, theme.color(QPalette::Active, QPalette::WindowText),
                                 LockedContrast);
    box.setColor(QPalette::Disabled, QPalette::Window, locked); // the inside, as drawn locked
    return box;
}

namespace {

// The cross, drawn when a size is asked for and at that size alone: the button asks for one,
// as it is first painted, rather than the window paying for sizes it never shows as it is built.
class CloseGlyphEngine : public QIconEngine
{
  public:
    explicit CloseGlyphEngine(const QColor &colour) : Colour(colour) {}
    Q_DISABLE_COPY_MOVE(CloseGlyphEngine)

    QIconEngine *clone() const override { return new CloseGlyphEngine(Colour); }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Colour, side / 8.0, Qt::SolidLine, Qt::RoundCap));
        const qreal near = side * 0.25, far = side * 0.75;
        painter.drawLine(QPointF(near, near), QPointF(far, far));
        painter.drawLine(QPointF(far, near), QPointF(near, far));
        painter.end();
        if (mode == QIcon::Disabled || mode == QIcon::Selected) {
            // Greyed or highlighted as the style does it for any icon.
            QStyleOption option;
            option.palette = QApplication::palette();
            return QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Drawn at the device's pixels: Qt 6.4's scaledPixmap() would not scale the size.
        const qreal scale = painter->device()->devicePixelRatio();
        QPixmap drawn = pixmap((QSizeF(rect.size()) * scale).toSize(), mode, state);
        drawn.setDevicePixelRatio(scale);
        painter->drawPixmap(rect.topLeft(), drawn);
    }

  private:
    QColor Colour;
};

} // namespace

// Drawn in code rather than looked up in the icon themes, which would cost a fifth of the
// start-up.
QIcon CloseGlyph(const QColor &colour)
{
    return QIcon(new CloseGlyphEngine(colour));
}
