// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/form_accessibility.h"

#include "platform/description_report.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace {

// What a control is to assistive technology, kept on the control itself.
const char *const WindowProperty = "zarnoWindow";
const char *const PaneProperty = "zarnoPane";
const char *const LabelledByProperty = "zarnoLabelledBy";

QLabel *RowLabelOf(const QObject *field)
{
    return qobject_cast<QLabel *>(field->property(LabelledByProperty).value<QObject *>());
}

// A number field: text that can be read but neither typed into nor focused, labelled by the
// label of its row.
class NumberFieldAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
  public:
    explicit NumberFieldAccessible(QLineEdit *field)
        : QAccessibleWidget(field, QAccessible::StaticText)
    {}

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? Field()->text() : QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = false;
        s.readOnly = true;
        s.focusable = false;
        s.selectableText = false;
        return s;
    }

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        if (match & QAccessible::Label) {
            if (QLabel *label = RowLabelOf(Field()))
                found.append({QAccessible::queryAccessibleInterface(label), QAccessible::Label});
        }
        return found;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The text, read only: no caret, no selection.
    QString text(int start, int end) const override
    {
        return Field()->text().mid(start, end - start);
    }
    int characterCount() const override { return int(Field()->text().size()); }
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *start, int *end) const override
    {
        *start = *end = offset;
        return {};
    }

  private:
    QLineEdit *Field() const { return static_cast<QLineEdit *>(widget()); }
};

// A row's label: static text, the label of each field in its row.
class RowLabelAccessible : public QAccessibleWidget
{
  public:
    explicit RowLabelAccessible(QLabel *label) : QAccessibleWidget(label, QAccessible::StaticText)
    {}

    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<QLabel *>(widget())->text()
                                      : QAccessibleWidget::text(t);
    }

    QList<QPair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        if (match & QAccessible::Labelled) {
            for (QObject *sibling : widget()->parentWidget()->children()) {
                if (RowLabelOf(sibling) == widget())
                    found.append(
                        {QAccessible::queryAccessibleInterface(sibling), QAccessible::Labelled});
            }
        }
        return found;
    }
};

// Qt asks for an object's own class first, then for each base class, and its own factory
// comes first: so it decides for QLineEdit and QLabel, this one for the classes here and for
// the marked window and panels.
QAccessibleInterface *Factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (auto *field = qobject_cast<NumberField *>(widget))
        return new NumberFieldAccessible(field);
    if (auto *label = qobject_cast<RowLabel *>(widget))
        return new RowLabelAccessible(label);
    // Only windows and frames carry a mark; Qt asks for every control, even while no
    // assistive technology listens, and reading a property by name is not cheap.
    if (widget->isWindow() && widget->property(WindowProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (qobject_cast<QFrame *>(widget) && widget->property(PaneProperty).toBool())
        return new QAccessibleWidget(widget, QAccessible::Pane);
    return nullptr;
}

// Qt makes an object's interface at the first accessibility event, which a control may send
// while it is built, before this file's factory can recognise it (by class or mark); such an
// interface is dropped, so that the next query makes the right one. Qt 6.8 makes and keeps
// one even while no assistive technology listens (setWindowTitle does), so it is dropped then
// too.
void Remake(QObject *object)
{
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    Q_UNUSED(installed);
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

// Marks object for the factory.
void Mark(QObject *object, const char *property, const QVariant &value)
{
    object->setProperty(property, value);
    Remake(object);
}

} // namespace

void ExposeAsWindow(QWidget *window)
{
    Mark(window, WindowProperty, true);
}

void ExposeAsPane(QFrame *panel)
{
    Mark(panel, PaneProperty, true);
}

void LabelRow(RowLabel *label, const NumberRow &row)
{
    Remake(label);
    for (QLineEdit *field : row) {
        field->setFocusPolicy(Qt::NoFocus);
        Mark(field, LabelledByProperty, QVariant::fromValue<QObject *>(label));
    }
}

void Announce(QWidget *control, const QString &description, const QString &news)
{
    if (control->accessibleDescription() == description)
        return;
    control->setAccessibleDescription(description);
    ReportDescription(control, description, news);
}
