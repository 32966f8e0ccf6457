// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/number_list.h"
#include "core/numbers.h"
#include "gui/form_accessibility.h"
#include "gui/number_row.h"

#include <QFont>
#include <QWidget>

#include <array>
#include <cstdint>
#include <utility>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

/// The game's one window: the grid of 49 number boxes, the picks row under "Ausgewählt:",
/// the draw row under "Gewinnzahlen:" and the buttons that fill them. Every control is a
/// child named after its place in the layout (CheckBox17, Edit7, Button2, …).
class TForm1 : public QWidget
{
    Q_OBJECT

  public:
    /// Builds the window with every control in place and runs FormCreate.
    /// words replaces the clock-seeded generator; only tests pass one.
    explicit TForm1(RandomWords words = {}, QWidget *parent = nullptr)
        : TForm1(std::move(words), SystemTime, parent)
    {}

    /// As above with the clock-seeded generator, reading the time from now instead of the
    /// system clock; only tests pass one.
    explicit TForm1(Clock now, QWidget *parent = nullptr) : TForm1({}, std::move(now), parent) {}

    /// How many clicks the number boxes have taken; the sixth locks them.
    std::uint8_t Clicks() const { return ClickCount; }

    /// The window's font, which the program makes the application's before the window is
    /// built: Qt lays out each new edit field in the application's font before the field takes
    /// the window's, and with the two the same no other font is loaded for that.
    static QFont WindowFont();

  protected:
    void changeEvent(QEvent *event) override;

  private:
    TForm1(RandomWords words, Clock now, QWidget *parent);

    void FormCreate();
    void CheckBoxClick();
    void Button2Click();
    void Button1Click();

    /// Number box n, for n from 1 to 49.
    QCheckBox *CheckBox(int n) const { return CheckBoxes[static_cast<std::size_t>(n - 1)]; }

    // The field numbers run against the screen: Edit1 … Edit6 hold the draw (lower row),
    // Edit7 … Edit12 the picks (upper row).
    NumberRow DrawRow() const { return {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}; }
    NumberRow PickRow() const { return {Edit7, Edit8, Edit9, Edit10, Edit11, Edit12}; }

    void BuildControls();
    void FollowPalette();
    // What "Abschicken" says as it happens: the lock, or the picks row.
    enum class PicksNews : std::uint8_t { Lock, Row };
    void AnnouncePicks(PicksNews news);

    QFrame *Panel1 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    NumberList ListBox1; // orders the draw; a plain list that nobody sees
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QLineEdit *Edit3 = nullptr;
    QLineEdit *Edit4 = nullptr;
    QLineEdit *Edit5 = nullptr;
    QLineEdit *Edit6 = nullptr;
    QFrame *Panel3 = nullptr;
    std::array<QCheckBox *, HighestNumber> CheckBoxes{};
    QPushButton *Button2 = nullptr;
    QLineEdit *Edit7 = nullptr;
    QLineEdit *Edit8 = nullptr;
    QLineEdit *Edit9 = nullptr;
    QLineEdit *Edit10 = nullptr;
    QLineEdit *Edit11 = nullptr;
    QLineEdit *Edit12 = nullptr;
    RowLabel *Label1 = nullptr;
    NumberList ListBox2; // orders the picks; a plain list that nobody sees
    RowLabel *Label2 = nullptr;
    QGroupBox *RadioGroup1 = nullptr;

    // 8 bits as in the game's rules; it stops at the lock, so it never wraps.
    std::uint8_t ClickCount = 0;
    RandomWords Random;
    Clock Now; // read once, by FormCreate, to seed the generator
};
