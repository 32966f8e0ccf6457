// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "theme_colours.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

// Relative luminance, 0 for black to 1 for white: each sRGB channel is made linear first, as the
// weights, which add up to 1, hold only for linear light.
double Luminance(const QColor &colour)
{
    auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

} // namespace

// The order of a and b does not matter: equal colours give 1, black and white (1 + 0.05) / (0 +
// 0.05) = 21. The 0.05 also keeps black from dividing by zero.
double ContrastRatio(const QColor &a, const QColor &b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The first role that reaches NonTextContrast against both Window and Button wins. If none does,
// the last one tried is returned all the same, so the fallback belongs at the end; an empty list
// gives an invalid colour.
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
    // Only the Disabled group changes, with colours from the theme's Active group, so the field
    // must be disabled for them to show.
    field.setColor(QPalette::Disabled, QPalette::Text,
                   theme.color(QPalette::Active, QPalette::Text));
    field.setColor(QPalette::Disabled, QPalette::Base,
                   theme.color(QPalette::Active, QPalette::Window));
    return field;
}

QPalette LockedBoxPalette(QPalette box, const QPalette &theme, bool ticked)
{
    box.setColor(QPalette::Disabled, QPalette::Text, theme.color(QPalette::Active, QPalette::Text));
    // The number follows the tick, so a change of ticked needs a new palette.
    box.setColor(QPalette::Disabled, QPalette::WindowText,
                 theme.color(ticked ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    return box;
}

// Drawn in code rather than looked up in the icon themes, which would cost a fifth of the
// start-up.
QIcon CloseGlyph(const QColor &colour)
{
    QIcon icon;
    for (const int size : {16, 32}) {
        QPixmap pixmap(size, size);
        // A new pixmap's content is undefined until filled.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The stroke grows with the size: 2 px wide at 16, from 4 to 12; 4 px at 32, from 8 to 24.
        painter.setPen(QPen(colour, size / 8.0, Qt::SolidLine, Qt::RoundCap));
        const qreal near = size * 0.25, far = size * 0.75;
        painter.drawLine(QPointF(near, near), QPointF(far, far));
        painter.drawLine(QPointF(far, near), QPointF(near, far));
        // Painting ends before the icon takes the pixmap.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
