// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Drives a TForm1 the way a user does and reads back what it shows.

#include "core/numbers.h"
#include "gui/zarno.h"
#include "scripted_words.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

/// The decimal texts of the numbers in text order (character by character, "15" before
/// "2"), as a row of the window shows them.
template <typename Numbers> QStringList InTextOrder(const Numbers &numbers)
{
    std::vector<std::string> texts;
    for (int n : numbers)
        texts.push_back(std::to_string(n));
    std::sort(texts.begin(), texts.end());
    QStringList row;
    for (const auto &text : texts)
        row << QString::fromStdString(text);
    return row;
}

class FormProbe
{
  public:
    explicit FormProbe(TForm1 &form) : Form(form) {}

    template <typename Control = QWidget> Control *Find(const QString &name) const
    {
        auto *control = Form.findChild<Control *>(name);
        if (!control)
            QTest::qFail(qPrintable(QStringLiteral("no control ") + name), __FILE__, __LINE__);
        return control;
    }

    // Looked up once each: the model test reads every box after every action.
    QCheckBox *Box(int n) const
    {
        return Cached(Boxes, n,
                      [&] { return Find<QCheckBox>(QStringLiteral("CheckBox%1").arg(n)); });
    }
    QLineEdit *Edit(int n) const
    {
        return Cached(Edits, n, [&] { return Find<QLineEdit>(QStringLiteral("Edit%1").arg(n)); });
    }
    QPushButton *Button(const char *name) const { return Find<QPushButton>(QLatin1String(name)); }
    QPushButton *Submit() const { return Button("Button2"); }
    QPushButton *Draw() const { return Button("Button1"); }
    QPushButton *Close() const { return Button("BitBtn1"); }
    QRadioButton *Setting(int item) const
    {
        return Find<QRadioButton>(QStringLiteral("RadioGroup1Item%1").arg(item));
    }

    /// Edit7 … Edit12, left to right.
    QStringList PickRow() const { return Texts(7); }
    /// Edit1 … Edit6, left to right.
    QStringList DrawRow() const { return Texts(1); }

    /// The numbers whose boxes are checked, ascending.
    QList<int> Checked() const
    {
        QList<int> numbers;
        for (int n = 1; n <= HighestNumber; ++n) {
            if (Box(n)->isChecked())
                numbers << n;
        }
        return numbers;
    }

    /// How many boxes are enabled.
    int EnabledBoxes() const
    {
        int count = 0;
        for (int n = 1; n <= HighestNumber; ++n)
            count += Box(n)->isEnabled() ? 1 : 0;
        return count;
    }

    /// A mouse click on box n's caption, where a user would aim.
    void ClickBox(int n) const { Click(Box(n)); }

    /// A mouse click on box n's indicator square.
    void ClickIndicator(int n) const { ClickAt(Box(n), QPoint(6, Box(n)->height() / 2)); }

    /// The space key on box n, after giving it focus.
    void SpaceOnBox(int n) const
    {
        Box(n)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(Box(n), Qt::Key_Space);
    }

    /// Does a control's accessibility action, by name, as an assistive tool does through the
    /// control's accessible interface.
    void Act(QWidget *control, const QString &action) const
    {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        QAccessibleActionInterface *actions = accessible ? accessible->actionInterface() : nullptr;
        if (!actions)
            QTest::qFail(qPrintable(control->objectName() + QStringLiteral(" has no actions")),
                         __FILE__, __LINE__);
        else
            actions->doAction(action);
    }

    /// A click in the middle of a control.
    void Click(QWidget *control) const { ClickAt(control, control->rect().center()); }

    /// A click near the left end of a wide button, where its indicator and caption are.
    void ClickCaption(QWidget *control) const
    {
        ClickAt(control, QPoint(8, control->height() / 2));
    }

    /// Clicks go to the window, as the windowing system delivers them: the window decides
    /// which control is hit, disabled or not.
    void ClickAt(QWidget *control, QPoint point) const
    {
        QTest::mouseClick(Form.windowHandle(), Qt::LeftButton, {}, control->mapTo(&Form, point));
    }

    /// A double click in the middle of a control: press, release, press and release.
    void DoubleClick(QWidget *control) const
    {
        QTest::mouseDClick(Form.windowHandle(), Qt::LeftButton, {},
                           control->mapTo(&Form, control->rect().center()));
    }

  private:
    template <typename Control, std::size_t Size, typename Lookup>
    static Control *Cached(std::array<Control *, Size> &cache, int n, Lookup lookup)
    {
        if (n < 1 || n > int(Size))
            return lookup(); // fails the test, naming the control
        Control *&control = cache[std::size_t(n - 1)];
        if (!control)
            control = lookup();
        return control;
    }

    QStringList Texts(int first) const
    {
        QStringList texts;
        for (int n = first; n < first + NumbersPerRow; ++n)
            texts << Edit(n)->text();
        return texts;
    }

    TForm1 &Form;
    mutable std::array<QCheckBox *, HighestNumber> Boxes{};
    mutable std::array<QLineEdit *, 2 * NumbersPerRow> Edits{};
};

/// How long a test waits for a state at the most, in milliseconds: only a ceiling, since every
/// wait ends as soon as the state has come; generous for a sanitizer build on a loaded machine.
constexpr int WaitCeiling = 60000;

/// A shown, exposed and active window, ready for clicks and keys.
#define SHOW_FORM(form)                                                                            \
    do {                                                                                           \
        (form).show();                                                                             \
        QVERIFY(QTest::qWaitForWindowExposed(&(form), WaitCeiling));                               \
        (form).activateWindow();                                                                   \
        QVERIFY(QTest::qWaitForWindowActive(&(form), WaitCeiling));                                \
    } while (false)
