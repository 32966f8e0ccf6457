// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The classic "Windows" look, with every enabled control's outline and the keyboard focus drawn
// so that they stand out from the window in any theme: outlines in a colour that reads at 3 : 1
// or more, and a solid ring around the focused control in place of the dotted one. Colours are
// the palette's at the time of drawing, so they follow the theme.

#include <QProxyStyle>

class OutlineStyle : public QProxyStyle
{
    Q_OBJECT

  public:
    /// The style that every control of the window shares; the application owns it.
    static QStyle *Shared();

    /// The focus ring's width, and the gap between it and the control it surrounds.
    static constexpr int RingWidth = 2;
    static constexpr int RingGap = 1;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;
    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    explicit OutlineStyle(QStyle *base);
};
