// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/zarno.h"

#include "gui/frame_fit.h"
#include "gui/grid_keys.h"
#include "gui/layout.h"
#include "gui/layout_font.h"
#include "gui/number_box.h"
#include "gui/outline_style.h"
#include "gui/theme_colours.h"
#include "gui/touch_cancel.h"
#include "platform/window_icon.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <string>

namespace {

// The layout's font sizes: 8 pt and 10 pt at 96 dpi.
constexpr int SmallFontPixels = 11;
constexpr int LargeFontPixels = 13;

// Creates a child control of parent in its place, named as the layout names it.
template <typename Control, typename... Args>
Control *Place(QWidget *parent, const QString &name, QRect place, Args &&...args)
{
    auto *control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(name);
    control->setGeometry(place);
    control->setStyle(OutlineStyle::Shared());
    return control;
}

constexpr int ClicksToLock = 6;

// A row as a screen reader says it: its label, then its numbers in the order shown.
QString RowText(const QLabel *label, const NumberRow &row)
{
    QStringList numbers;
    for (const QLineEdit *field : row)
        numbers << field->text();
    return label->text() + QLatin1Char(' ') + numbers.join(QStringLiteral(", "));
}

} // namespace

TForm1::TForm1(RandomWords words, Clock now, QWidget *parent)
    : QWidget(parent), Random(std::move(words)), Now(std::move(now))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Zarno"));
    GiveWindowIcon(this);
    setStyle(OutlineStyle::Shared());
    setFont(WindowFont());
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    resize(Layout::OuterSize);
    move(Layout::OuterPosition);
    new FrameFit(this, Layout::OuterSize, Layout::OuterPosition, Layout::ClientSize);
    BuildControls();
    FormCreate();
    FollowPalette();
}

QFont TForm1::WindowFont()
{
    return LayoutFont(SmallFontPixels);
}

void TForm1::BuildControls()
{
    const QFont large = LayoutFont(LargeFontPixels);
    auto raisedPanel = [](QFrame *panel) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        return panel;
    };

    Panel1 = raisedPanel(Place<QFrame>(this, QStringLiteral("Panel1"), Layout::Panel));
    // The two sorted lists that would sit here, under Panel3, are plain NumberLists.
    Panel3 = raisedPanel(
        Place<QFrame>(Panel1, QStringLiteral("Panel3"), {{0, 0}, Layout::Panel.size()}));
    ExposeAsWindow(this);
    ExposeAsPane(Panel1);
    ExposeAsPane(Panel3);

    // Children of Panel3 are created in tab order, which Qt's focus chain follows.
    for (int n = 1; n <= HighestNumber; ++n) {
        const QString text = QString::number(n);
        QCheckBox *box =
            Place<NumberBox>(Panel3, QStringLiteral("CheckBox") + text, Layout::NumberBox(n), text);
        box->setFont(large);
        // Every change of a box's state is a click, whatever made it: the pointer, a key or an
        // accessibility tool's action.
        connect(box, &QCheckBox::toggled, this, &TForm1::CheckBoxClick);
        CheckBoxes[static_cast<std::size_t>(n - 1)] = box;
    }
    new GridKeys({CheckBoxes.begin(), CheckBoxes.end()}, this);
    new TouchCancel(this);

    // Six fields from Edit<first>, left to right, each labelled with the row's name.
    auto placeRow = [&](std::array<QLineEdit **, 6> fields, int first, const Layout::FieldRow &row,
                        const QString &rowName) {
        for (int position = 0; position < 6; ++position) {
            QLineEdit *field = Place<NumberField>(
                Panel3, QStringLiteral("Edit") + QString::number(first + position),
                row.Field(position));
            field->setFont(large);
            field->setEnabled(false);
            field->setAccessibleName(rowName + QStringLiteral(" Zahl ") +
                                     QString::number(position + 1));
            *fields[std::size_t(position)] = field;
        }
    };

    Button2 = Place<QPushButton>(Panel3, QStringLiteral("Button2"), Layout::SubmitButton,
                                 QStringLiteral("Abschicken"));
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    placeRow({&Edit7, &Edit8, &Edit9, &Edit10, &Edit11, &Edit12}, 7, Layout::PickRow,
             QStringLiteral("Ausgewählt:"));

    Button1 = Place<QPushButton>(Panel3, QStringLiteral("Button1"), Layout::DrawButton,
                                 QStringLiteral("Zahlen ziehen"));
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    placeRow({&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6}, 1, Layout::DrawRow,
             QStringLiteral("Gewinnzahlen:"));

    BitBtn1 = Place<QPushButton>(Panel3, QStringLiteral("BitBtn1"), Layout::CloseButton,
                                 QStringLiteral("S&chließen"));
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);

    // Nothing reads this group: every draw draws once, whichever item is selected.
    RadioGroup1 = Place<QGroupBox>(Panel3, QStringLiteral("RadioGroup1"), Layout::SettingGroup,
                                   QStringLiteral("Einstellung"));
    const QStringList items{QStringLiteral("einmal ziehen"), QStringLiteral("ziehen bis 4er")};
    for (int i = 0; i < items.size(); ++i) {
        auto *item = Place<QRadioButton>(RadioGroup1, QStringLiteral("RadioGroup1Item%1").arg(i),
                                         Layout::SettingItem(i), items[i]);
        item->setChecked(i == 0);
    }

    Label1 = Place<RowLabel>(Panel3, QStringLiteral("Label1"), Layout::PickLabel,
                             QStringLiteral("Ausgewählt:"));
    Label1->setFont(large);
    Label2 = Place<RowLabel>(Panel3, QStringLiteral("Label2"), Layout::DrawLabel,
                             QStringLiteral("Gewinnzahlen:"));
    Label2->setFont(large);
    LabelRow(Label1, PickRow());
    LabelRow(Label2, DrawRow());
}

void TForm1::FormCreate()
{
    if (!Random)
        Random = ClockSeededWords(Now);
    for (const NumberRow &row : {DrawRow(), PickRow()}) {
        for (QLineEdit *field : row)
            field->setAlignment(Qt::AlignCenter);
    }
    Button1->setEnabled(false);
}

// The rows are what the player reads, so their disabled fields keep the theme's text colour
// on the window's colour: read-only, not greyed out. In the locked grid, the mark and the
// number of a ticked box keep the text colours too, while the rest stays greyed. Every colour
// is the theme's, and follows it when it changes.
void TForm1::FollowPalette()
{
    const QPalette &theme = palette();
    for (const NumberRow &row : {DrawRow(), PickRow()}) {
        for (QLineEdit *field : row)
            field->setPalette(ReadOnlyPalette(field->palette(), theme));
    }
    // The boxes differ only in the roles made here, so two palettes serve all 49.
    const QPalette current = CheckBoxes.front()->palette();
    const QPalette open = LockedBoxPalette(current, theme, false);
    const QPalette ticked = LockedBoxPalette(current, theme, true);
    for (QCheckBox *box : CheckBoxes)
        box->setPalette(box->isChecked() ? ticked : open);
    BitBtn1->setIcon(CloseGlyph(theme.color(QPalette::Active, QPalette::ButtonText)));
}

void TForm1::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && BitBtn1) // not while the window is built
        FollowPalette();
}

void TForm1::CheckBoxClick()
{
    ++ClickCount;
    if (ClickCount == ClicksToLock) {
        // Said first, so that a screen reader speaks it where the focus lands.
        AnnouncePicks(PicksNews::Lock);
        // The focus leaves the grid in one move, to the next step of the game, rather than
        // hopping from box to box as each is disabled.
        if (std::find(CheckBoxes.begin(), CheckBoxes.end(), focusWidget()) != CheckBoxes.end())
            Button2->setFocus(Qt::OtherFocusReason);
        for (QCheckBox *box : CheckBoxes)
            box->setEnabled(false);
        FollowPalette();
    }
}

// What "Abschicken" tells assistive technology: that the grid is locked and what is ticked,
// and the picks row once shown, its numbers in the order shown; said as it happens is only
// what is new, the lock or the row.
void TForm1::AnnouncePicks(PicksNews news)
{
    QString lock;
    if (ClickCount >= ClicksToLock) {
        QStringList ticked;
        for (int n = 1; n <= HighestNumber; ++n) {
            if (CheckBox(n)->isChecked())
                ticked << QString::number(n);
        }
        lock = QStringLiteral("Zahlen gesperrt nach sechs Klicks, angekreuzt: %1.")
                   .arg(ticked.isEmpty() ? QStringLiteral("keine")
                                         : ticked.join(QStringLiteral(", ")));
    }
    QString row;
    if (Button1->isEnabled()) // enabled by the first submission, and for good
        row = RowText(Label1, PickRow());
    QStringList said{lock, row};
    said.removeAll(QString());
    Announce(Button2, said.join(QLatin1Char(' ')), news == PicksNews::Lock ? lock : row);
}

void TForm1::Button2Click()
{
    ListBox2.Clear();
    std::array<bool, HighestNumber> checked{};
    for (int n = 1; n <= HighestNumber; ++n)
        checked[static_cast<std::size_t>(n - 1)] = CheckBox(n)->isChecked();
    for (const std::uint8_t pick : CollectPicks(checked))
        ListBox2.Add(std::to_string(pick));
    ShowSix(ListBox2, PickRow());
    Button1->setEnabled(true);
    AnnouncePicks(PicksNews::Row);
}

void TForm1::Button1Click()
{
    ListBox1.Clear();
    for (const int number : DrawSix(Random))
        ListBox1.Add(std::to_string(number));
    ShowSix(ListBox1, DrawRow());
    const QString draw = RowText(Label2, DrawRow());
    Announce(Button1, draw, draw);
}
