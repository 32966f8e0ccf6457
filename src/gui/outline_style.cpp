// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/outline_style.h"

#include "gui/theme_colours.h"

#include <QApplication>
#include <QEvent>
#include <QFocusFrame>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace {

constexpr int RingMargin = OutlineStyle::RingWidth + OutlineStyle::RingGap;

// Where the light colour stands out from the button's by this much, disabled captions are not
// etched. The classic grey look (white on #c0c0c0, 1.8 : 1) keeps its etch.
constexpr double EtchContrast = 2.0;

// A rectangle's outline, width pixels wide inside it: filled, so that it scales with the
// device pixel ratio as the rest of the control does.
void FillOutline(QPainter *painter, QRect rect, const QColor &colour, int width)
{
    painter->fillRect(QRect(rect.left(), rect.top(), rect.width(), width), colour);
    painter->fillRect(QRect(rect.left(), rect.bottom() - width + 1, rect.width(), width), colour);
    painter->fillRect(QRect(rect.left(), rect.top(), width, rect.height()), colour);
    painter->fillRect(QRect(rect.right() - width + 1, rect.top(), width, rect.height()), colour);
}

bool Enabled(const QStyleOption *option)
{
    return option->state.testFlag(QStyle::State_Enabled);
}

// The controls that take the keyboard focus and get the ring: the boxes, buttons and items.
bool Ringed(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) && !widget->isWindow();
}

} // namespace

OutlineStyle::OutlineStyle(QStyle *base) : QProxyStyle(base) {}

// The "Windows" style draws a check box narrow enough for "49" to fit its 33 px.
QStyle *OutlineStyle::Shared()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new OutlineStyle(QStyleFactory::create(QStringLiteral("Windows")));
        style->setParent(qApp);
    }
    return style;
}

void OutlineStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                                 QPainter *painter, const QWidget *widget) const
{
    switch (element) {
    case PE_FrameFocusRect:
        return; // the ring around the control shows the focus instead
    case PE_IndicatorCheckBox:
    case PE_PanelButtonCommand:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        // The classic bevel's outer edge is the theme's light on one side, which vanishes
        // against a light window, and its shadow on the other, which vanishes against a dark
        // one: one colour that reads all round.
        if (Enabled(option))
            FillOutline(painter, option->rect, OutlineColour(option->palette), 1);
        return;
    case PE_IndicatorRadioButton:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        if (Enabled(option)) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setBrush(Qt::NoBrush);
            painter->setPen(QPen(OutlineColour(option->palette), 1.0));
            painter->drawEllipse(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
            painter->restore();
        }
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void OutlineStyle::drawControl(ControlElement element, const QStyleOption *option,
                               QPainter *painter, const QWidget *widget) const
{
    if (element == CE_FocusFrame) {
        // The frame is masked to the ring (SH_FocusFrame_Mask): filling it draws the ring.
        painter->fillRect(option->rect, FocusColour(option->palette));
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

int OutlineStyle::pixelMetric(PixelMetric metric, const QStyleOption *option,
                              const QWidget *widget) const
{
    if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin)
        return RingMargin;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int OutlineStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                            QStyleHintReturn *returnData) const
{
    if (hint == SH_FocusFrame_Mask && option) {
        // The ring, with a gap between it and the control, which keeps its own outline.
        if (auto *mask = qstyleoption_cast<QStyleHintReturnMask *>(returnData)) {
            mask->region = QRegion(option->rect)
                               .subtracted(option->rect.adjusted(RingWidth, RingWidth, -RingWidth,
                                                                 -RingWidth));
        }
        return 1;
    }
    if (hint == SH_FocusFrame_AboveWidget)
        return 1;
    if (hint == SH_EtchDisabledText) {
        // The etch is a copy of the caption in the light colour, a pixel down and right: a
        // relief where that colour is near the button's, but a second, bright caption over the
        // greyed one where it is not (a high-contrast scheme), which hides that the control is
        // disabled.
        const QPalette palette = option   ? option->palette
                                 : widget ? widget->palette()
                                          : QApplication::palette();
        if (ContrastRatio(palette.color(QPalette::Light), palette.color(QPalette::Button)) >=
            EtchContrast)
            return 0;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void OutlineStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    if (Ringed(widget))
        widget->installEventFilter(this);
}

void OutlineStyle::unpolish(QWidget *widget)
{
    widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

// The ring follows the focus: one frame per window, put around whichever control has it. The
// frame lies outside the control, so it hides neither caption nor mark.
bool OutlineStyle::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut)
        return QProxyStyle::eventFilter(watched, event);
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->style() != this)
        return QProxyStyle::eventFilter(watched, event);
    QFocusFrame *ring = widget->window()->findChild<QFocusFrame *>();
    if (event->type() == QEvent::FocusIn) {
        if (!ring) {
            ring = new QFocusFrame(widget->window());
            ring->setStyle(this);
        }
        ring->setWidget(widget);
    } else if (ring && ring->widget() == widget) {
        ring->setWidget(nullptr);
    }
    return QProxyStyle::eventFilter(watched, event);
}
