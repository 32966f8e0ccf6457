// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "zarno.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <optional>

#include <algorithm>
#include <string>

namespace {

// The layout's fonts: 8 pt is 11 px and 10 pt is 13 px at 96 dpi. Liberation Sans stands in
// where the first family is missing: it keeps the widths that the layout was drawn for.
constexpr int SmallFontPixels = 11;
constexpr int LargeFontPixels = 13;

QFont LayoutFont(int pixels)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setWeight(QFont::Normal);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

// The "Windows" style draws a check box narrow enough for "49" to fit its 33 px. One style
// object serves every window; the application owns it, so it outlives them all.
QStyle *LayoutStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = QStyleFactory::create(QStringLiteral("Windows"));
        style->setParent(qApp);
    }
    return style;
}

// The close glyph beside "S&chließen", drawn here in the button's text colour: looking it up
// in the icon themes would cost a fifth of the start-up.
QIcon CloseGlyph(const QColor &colour)
{
    QIcon icon;
    for (const int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(colour, size / 8.0, Qt::SolidLine, Qt::RoundCap));
        const qreal near = size * 0.25, far = size * 0.75;
        painter.drawLine(QPointF(near, near), QPointF(far, far));
        painter.drawLine(QPointF(far, near), QPointF(near, far));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// Creates a child control of parent in its place, named as the layout names it.
template <typename Control, typename... Args>
Control *Place(QWidget *parent, const QString &name, const QRect &place, Args &&...args)
{
    auto *control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(name);
    control->setGeometry(place);
    control->setStyle(LayoutStyle());
    return control;
}

constexpr QSize PanelSize{681, 353};
constexpr QSize NumberBoxSize{33, 17};
constexpr QSize FieldSize{33, 24};
constexpr QSize ButtonSize{89, 25};
constexpr int GridColumns = 7;
constexpr int GridLeft = 24;
constexpr int GridTop = 24;
constexpr int GridStep = 48;
constexpr int ClicksToLock = 6;

// A row as a screen reader says it: its label, then its numbers in the order shown.
QString RowText(const QLabel *label, const NumberRow &row)
{
    QStringList numbers;
    for (const QLineEdit *field : row)
        numbers << field->text();
    return label->text() + QLatin1Char(' ') + numbers.join(QStringLiteral(", "));
}

// The box that a key moves the focus to from box n, as in a calendar's grid of days: Up and
// Down by a row, stopping at the top and bottom; Left and Right by one, on into the row
// before or after, stopping at 1 and 49; Home and End to the row's ends; with Ctrl, to 1 and
// 49. 0 for a key that does not move in the grid.
int BoxAfterKey(int n, int key, Qt::KeyboardModifiers modifiers)
{
    const int rowStart = n - (n - 1) % GridColumns;
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    switch (key) {
    case Qt::Key_Up:
        return n > GridColumns ? n - GridColumns : n;
    case Qt::Key_Down:
        return n + GridColumns <= HighestNumber ? n + GridColumns : n;
    case Qt::Key_Left:
        return n > 1 ? n - 1 : n;
    case Qt::Key_Right:
        return n < HighestNumber ? n + 1 : n;
    case Qt::Key_Home:
        return ctrl ? 1 : rowStart;
    case Qt::Key_End:
        return ctrl ? HighestNumber : rowStart + GridColumns - 1;
    default:
        return 0;
    }
}

} // namespace

TForm1::TForm1(RandomWords words, Clock now, QWidget *parent)
    : QWidget(parent), Random(std::move(words)), Now(std::move(now))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Zarno"));
    setWindowIcon(QIcon(QStringLiteral(":/" ZARNO_APP_ID ".png")));
    setStyle(LayoutStyle());
    setFont(LayoutFont(SmallFontPixels));
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    resize(OuterSize);
    move(OuterPosition);
    BuildControls();
    FormCreate();
    FollowPalette();
}
void TForm1::BuildControls()
{
    const QFont large = LayoutFont(LargeFontPixels);
    auto raisedPanel = [](QFrame *panel) {
        panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
        return panel;
    };

    Panel1 = raisedPanel(Place<QFrame>(this, QStringLiteral("Panel1"), {{8, 8}, PanelSize}));
    // The two sorted lists that would sit here, under Panel3, are plain NumberLists.
    Panel3 = raisedPanel(Place<QFrame>(Panel1, QStringLiteral("Panel3"), {{0, 0}, PanelSize}));
    ExposeAsWindow(this);
    ExposeAsPane(Panel1);
    ExposeAsPane(Panel3);

    // Children of Panel3 are created in tab order, which Qt's focus chain follows.
    for (int n = 1; n <= HighestNumber; ++n) {
        const int row = (n - 1) / GridColumns;
        const int column = (n - 1) % GridColumns;
        const QString text = QString::number(n);
        QCheckBox *box = Place<QCheckBox>(
            Panel3, QStringLiteral("CheckBox") + text,
            {{GridLeft + GridStep * column, GridTop + GridStep * row}, NumberBoxSize}, text);
        box->setFont(large);
        connect(box, &QCheckBox::clicked, this, &TForm1::CheckBoxClick);
        box->installEventFilter(this); // the grid's own arrow keys
        CheckBoxes[static_cast<std::size_t>(n - 1)] = box;
    }

    Button2 = Place<QPushButton>(Panel3, QStringLiteral("Button2"), {{384, 24}, ButtonSize},
                                 QStringLiteral("Abschicken"));
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);

    struct FieldPlace
    {
        QLineEdit *TForm1::*field;
        int number;
        QPoint place;
    };
    auto placeFields = [&](std::initializer_list<FieldPlace> fields, const QString &rowName) {
        int position = 1;
        for (const FieldPlace &f : fields) {
            QLineEdit *field = Place<NumberField>(
                Panel3, QStringLiteral("Edit") + QString::number(f.number), {f.place, FieldSize});
            field->setFont(large);
            field->setEnabled(false);
            field->setAccessibleName(rowName + QStringLiteral(" Zahl ") +
                                     QString::number(position++));
            this->*f.field = field;
        }
    };
    placeFields({{&TForm1::Edit7, 7, {384, 64}},
                 {&TForm1::Edit8, 8, {432, 64}},
                 {&TForm1::Edit9, 9, {480, 64}},
                 {&TForm1::Edit10, 10, {528, 64}},
                 {&TForm1::Edit11, 11, {576, 64}},
                 {&TForm1::Edit12, 12, {624, 64}}},
                QStringLiteral("Ausgewählt:"));

    Button1 = Place<QPushButton>(Panel3, QStringLiteral("Button1"), {{384, 104}, ButtonSize},
                                 QStringLiteral("Zahlen ziehen"));
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);

    placeFields({{&TForm1::Edit1, 1, {384, 145}}, // one pixel below the rest of its row
                 {&TForm1::Edit2, 2, {432, 144}},
                 {&TForm1::Edit3, 3, {480, 144}},
                 {&TForm1::Edit4, 4, {528, 144}},
                 {&TForm1::Edit5, 5, {576, 144}},
                 {&TForm1::Edit6, 6, {624, 144}}},
                QStringLiteral("Gewinnzahlen:"));

    BitBtn1 = Place<QPushButton>(Panel3, QStringLiteral("BitBtn1"), {{568, 304}, ButtonSize},
                                 QStringLiteral("S&chließen"));
    connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);

    // Nothing reads this group: every draw draws once, whichever item is selected.
    RadioGroup1 = Place<QGroupBox>(Panel3, QStringLiteral("RadioGroup1"), QRect(384, 208, 297, 73),
                                   QStringLiteral("Einstellung"));
    const QStringList items{QStringLiteral("einmal ziehen"), QStringLiteral("ziehen bis 4er")};
    for (int i = 0; i < items.size(); ++i) {
        auto *item = Place<QRadioButton>(RadioGroup1, QStringLiteral("RadioGroup1Item%1").arg(i),
                                         QRect(8, 18 + 26 * i, 281, 17), items[i]);
        item->setChecked(i == 0);
    }

    Label1 = Place<RowLabel>(Panel3, QStringLiteral("Label1"), QRect(488, 32, 72, 16),
                             QStringLiteral("Ausgewählt:"));
    Label1->setFont(large);
    Label2 = Place<RowLabel>(Panel3, QStringLiteral("Label2"), QRect(488, 112, 86, 16),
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
    const QColor text = theme.color(QPalette::Active, QPalette::Text);
    for (const NumberRow &row : {DrawRow(), PickRow()}) {
        for (QLineEdit *field : row) {
            QPalette p = field->palette();
            p.setColor(QPalette::Disabled, QPalette::Text, text);
            p.setColor(QPalette::Disabled, QPalette::Base,
                       theme.color(QPalette::Active, QPalette::Window));
            field->setPalette(p);
        }
    }
    for (QCheckBox *box : CheckBoxes) {
        QPalette p = box->palette();
        p.setColor(QPalette::Disabled, QPalette::Text, text);
        p.setColor(QPalette::Disabled, QPalette::WindowText,
                   theme.color(box->isChecked() ? QPalette::Active : QPalette::Disabled,
                               QPalette::WindowText));
        box->setPalette(p);
    }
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
        AnnouncePicks();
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
// and the picks row once shown, its numbers in the order shown.
void TForm1::AnnouncePicks()
{
    QStringList said;
    if (ClickCount >= ClicksToLock) {
        QStringList ticked;
        for (int n = 1; n <= HighestNumber; ++n) {
            if (CheckBox(n)->isChecked())
                ticked << QString::number(n);
        }
        said << QStringLiteral("Zahlen gesperrt nach sechs Klicks, angekreuzt: %1.")
                    .arg(ticked.isEmpty() ? QStringLiteral("keine")
                                          : ticked.join(QStringLiteral(", ")));
    }
    if (Button1->isEnabled()) // enabled by the first submission, and for good
        said << RowText(Label1, PickRow());
    Announce(Button2, said.join(QLatin1Char(' ')));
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
    AnnouncePicks();
}

void TForm1::Button1Click()
{
    ListBox1.Clear();
    for (const int number : DrawSix(Random))
        ListBox1.Add(std::to_string(number));
    ShowSix(ListBox1, DrawRow());
    Announce(Button1, RowText(Label2, DrawRow()));
}

// Arrow keys, Home and End move the focus through the grid as a grid, instead of along the
// Tab order as buttons do by default. They only move: space still ticks and counts.
bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto found = std::find(CheckBoxes.begin(), CheckBoxes.end(), watched);
    if (found == CheckBoxes.end())
        return QWidget::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const int from = static_cast<int>(found - CheckBoxes.begin()) + 1;
    const int to = BoxAfterKey(from, key->key(), key->modifiers());
    if (to == 0)
        return QWidget::eventFilter(watched, event);
    if (to != from && CheckBox(to)->isEnabled()) {
        window()->setAttribute(Qt::WA_KeyboardFocusChange); // show where the focus went
        CheckBox(to)->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

bool TForm1::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // Moved or resized through the window manager, in the frame it was fitted for and
        // not on the fit's own request: the user's doing, which stays as it is from then on.
        if (event->spontaneous() && !FitRequested && FittedFrame && !FrameFits() &&
            Frame() == FittedFrame)
            UserPlaced = true;
        if (FitRequested && FrameFits())
            FitRequested = false;
        break;
    case QEvent::Show:
        // On Wayland the frame, where Qt draws it, is known once the window shows.
        if (!Placeable())
            ScheduleFit();
        break;
    default:
        break;
    }
    return handled;
}

bool TForm1::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    // X11 events after which the frame may have come or changed: the window mapped,
    // reparented into a frame, configured, or a property (_NET_FRAME_EXTENTS) changed.
    constexpr unsigned MapNotify = 19, ReparentNotify = 21, ConfigureNotify = 22,
                       PropertyNotify = 28;
    if (eventType == "xcb_generic_event_t") {
        const unsigned type = *static_cast<const unsigned char *>(message) & 0x7fu;
        if (type == MapNotify || type == ReparentNotify || type == ConfigureNotify ||
            type == PropertyNotify)
            ScheduleFit();
    }
    return QWidget::nativeEvent(eventType, message, result);
}

void TForm1::ScheduleFit()
{
    // After Qt has handled the event itself, so that it knows the new frame.
    if (!FitPending) {
        FitPending = true;
        QTimer::singleShot(0, this, &TForm1::FitFrame);
    }
}

bool TForm1::FrameFits() const
{
    const std::optional<QMargins> frame = Frame();
    return !frame || (size() == OuterSize.shrunkBy(*frame) &&
                      (!Placeable() || geometry().topLeft() - QPoint(frame->left(), frame->top()) ==
                                           OuterPosition));
}

// The frame around the client area, in the window's pixels: on X11 as the window manager
// publishes it (_NET_FRAME_EXTENTS, which is all zeros for a window without decorations); a
// frame that it does not publish, such as one with invisible shadows, cannot be measured and
// is unknown. On Wayland, Qt's own (none where the compositor draws the frame).
std::optional<QMargins> TForm1::Frame() const
{
    const QWindow *window = windowHandle();
    if (!window)
        return std::nullopt;
    if (!Placeable())
        return window->frameMargins();
    auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return std::nullopt;
    xcb_connection_t *connection = x11->connection();
    static const QByteArray name = QByteArrayLiteral("_NET_FRAME_EXTENTS");
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, std::uint16_t(name.size()), name.data()),
        nullptr);
    if (!atom)
        return std::nullopt;
    xcb_get_property_reply_t *property =
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, xcb_window_t(window->winId()),
                                                atom->atom, XCB_ATOM_CARDINAL, 0, 4),
                               nullptr);
    std::free(atom);
    std::optional<QMargins> frame;
    if (property && property->format == 32 && xcb_get_property_value_length(property) == 16) {
        const auto *extents = static_cast<const std::uint32_t *>(xcb_get_property_value(property));
        const qreal ratio = window->devicePixelRatio();
        auto logical = [ratio](std::uint32_t pixels) { return qRound(pixels / ratio); };
        frame = QMargins(logical(extents[0]), logical(extents[2]), logical(extents[1]),
                         logical(extents[3])); // left, right, top, bottom as published
    }
    std::free(property);
    return frame;
}

bool TForm1::Placeable()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// The layout gives the outer size and place, frame included, but Qt sizes and places the
// client area; the frame is known only once a window manager (or, on Wayland, Qt) has drawn
// it. So the client is fitted to it whenever it comes or changes, and left alone once the
// user has moved or resized the window. Where the frame is unknown, nothing changes.
void TForm1::FitFrame()
{
    FitPending = false;
    if (UserPlaced || !windowHandle() || !isVisible())
        return;
    const std::optional<QMargins> known = Frame();
    if (!known)
        return;
    const QMargins frame = *known;
    if (frame != FittedFrame) {
        FittedFrame = frame;
        FitTries = 0;
    }
    if (FrameFits()) {
        FitRequested = false;
        return;
    }
    if (FitTries >= MaxFitTries) // a window manager that will not have it
        return;
    ++FitTries;
    FitRequested = true;
    resize(OuterSize.shrunkBy(frame));
    if (Placeable()) {
        const QPoint client = OuterPosition + QPoint(frame.left(), frame.top());
        move(client - (geometry().topLeft() - pos())); // move() places Qt's idea of the frame
    }
}
