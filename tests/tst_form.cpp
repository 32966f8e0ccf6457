// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window driven the way a user drives it: mouse clicks and keys on a real TForm1.

#include "form_probe.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>

#ifdef Q_OS_WIN
#include <windows.h>

#include <dwmapi.h>
#endif

using Numbers = QList<int>;

namespace {

// The control table: every control but the grid, relative to its parent.
struct Expected
{
    // Object name, looked up with findChild; it also serves as the failure message, so a missing
    // control is named in the log.
    const char *name;
    // Object name of the direct parent. findChild searches the whole tree, so this is what pins a
    // control to its level.
    const char *parent;
    // Position within the parent, not the window: Button2 at x 384 lies at 392 in the form, since
    // Panel1 adds 8 and Panel3 adds 0.
    QRect place;
    // UTF-8 text with the mnemonic's ampersand left in, because TextOf returns captions
    // unstripped.
    const char *text;
    // Size of the font actually resolved, as QFontInfo reports it, which can differ from the size
    // asked for.
    int fontPixels;
};

// The comparison is exact, so Edit1 at y 145, one pixel below its five neighbours at 144, is part
// of what is checked. The 49 boxes follow a formula and the two settings have their captions
// checked separately, so neither are listed here.
const Expected Table[] = {
    {"Panel1", "Form1", {8, 8, 681, 353}, "", 11},
    {"Panel3", "Panel1", {0, 0, 681, 353}, "", 11},
    {"Label1", "Panel3", {488, 32, 72, 16}, "Ausgewählt:", 13},
    {"Label2", "Panel3", {488, 112, 86, 16}, "Gewinnzahlen:", 13},
    {"Button2", "Panel3", {384, 24, 89, 25}, "Abschicken", 11},
    {"Edit7", "Panel3", {384, 64, 33, 24}, "", 13},
    {"Edit8", "Panel3", {432, 64, 33, 24}, "", 13},
    {"Edit9", "Panel3", {480, 64, 33, 24}, "", 13},
    {"Edit10", "Panel3", {528, 64, 33, 24}, "", 13},
    {"Edit11", "Panel3", {576, 64, 33, 24}, "", 13},
    {"Edit12", "Panel3", {624, 64, 33, 24}, "", 13},
    {"Button1", "Panel3", {384, 104, 89, 25}, "Zahlen ziehen", 11},
    {"Edit1", "Panel3", {384, 145, 33, 24}, "", 13},
    {"Edit2", "Panel3", {432, 144, 33, 24}, "", 13},
    {"Edit3", "Panel3", {480, 144, 33, 24}, "", 13},
    {"Edit4", "Panel3", {528, 144, 33, 24}, "", 13},
    {"Edit5", "Panel3", {576, 144, 33, 24}, "", 13},
    {"Edit6", "Panel3", {624, 144, 33, 24}, "", 13},
    {"BitBtn1", "Panel3", {568, 304, 89, 25}, "S&chließen", 11},
    {"RadioGroup1", "Panel3", {384, 208, 297, 73}, "Einstellung", 11},
};

// Tries the widget classes in turn. QAbstractButton covers push buttons, check boxes and radio
// buttons alike; a plain panel matches no branch and yields an empty string, which is what the
// table holds for Panel1 and Panel3.
QString TextOf(const QWidget *w)
{
    if (auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (auto *edit = qobject_cast<const QLineEdit *>(w))
        return edit->text();
    if (auto *group = qobject_cast<const QGroupBox *>(w))
        return group->title();
    return {};
}

// Every number in a row lies in 1 … 49, or is the 0 of an unfilled pick.
bool RowHolds(const QStringList &row, int lowest)
{
    // Converting the number back to text rejects spellings that toInt accepts, such as "07" or
    // "+7". An empty field fails on ok, so a row that has not been filled must be tested for
    // separately. Draw rows pass 1 as the lowest value, pick rows 0.
    return std::all_of(row.begin(), row.end(), [lowest](const QString &text) {
        bool ok = false;
        const int n = text.toInt(&ok);
        return ok && n >= lowest && n <= HighestNumber && QString::number(n) == text;
    });
}

// The routes by which a click can reach a box. Press carries them out, and sixthClickLocks runs
// its cases through each one, so a new route needs an entry here, a branch in Press and a row in
// that test's data.
enum class Way {
    Caption,
    Indicator,
    Space,
    SelectKey,
    HeldSpace,
    Touch,
    AccessibleToggle,
    AccessiblePress
};

// Created on the first call and shared from then on, so that the press and the release of a touch
// come from the same device and repeated touches do not register new ones.
QPointingDevice *TouchScreen()
{
    static QPointingDevice *screen = QTest::createTouchDevice();
    return screen;
}

// Performs one complete click on box n by the given route. It is also called on locked boxes,
// where it must run through without a failure of its own and leave the judging to the caller.
void Press(const FormProbe &probe, int n, Way way)
{
    switch (way) {
    case Way::Caption:
        probe.ClickBox(n);
        break;
    case Way::Indicator:
        probe.ClickIndicator(n);
        break;
    case Way::Space:
        probe.SpaceOnBox(n);
        break;
    case Way::SelectKey:
        // The key event is sent to the box itself; focus is set first so that the box is in the
        // state it would have for a real key press.
        probe.Box(n)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(probe.Box(n), Qt::Key_Select);
        break;
    case Way::HeldSpace: {
        // Held down, the key repeats; only its first press and the release make a click.
        QCheckBox *box = probe.Box(n);
        box->setFocus(Qt::OtherFocusReason);
        // One genuine press followed by three auto-repeats. QTest::keyClick cannot mark a press as
        // a repeat, so the events are built by hand and sent straight to the box. Four presses and
        // one release must raise the click count by one.
        for (bool repeat : {false, true, true, true}) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                            repeat);
            QApplication::sendEvent(box, &press);
        }
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QApplication::sendEvent(box, &release);
        break;
    }
    case Way::Touch: {
        QWidget *window = probe.Box(n)->window();
        // Touch events are delivered to the native window, so the box's centre has to be
        // translated into window coordinates first.
        const QPoint at = probe.Box(n)->mapTo(window, probe.Box(n)->rect().center());
        // Each touchEvent() temporary sends its points when it is destroyed at the end of the
        // statement. Two statements therefore give two events, a press and then a release;
        // chaining both calls on one sequence would not.
        QTest::touchEvent(window->windowHandle(), TouchScreen()).press(0, at);
        QTest::touchEvent(window->windowHandle(), TouchScreen()).release(0, at);
        break;
    }
    case Way::AccessibleToggle:
        probe.Act(probe.Box(n), QAccessibleActionInterface::toggleAction());
        break;
    case Way::AccessiblePress: {
        // Qt animates a pressed button and clicks it a moment later.
        QSignalSpy clicked(probe.Box(n), &QAbstractButton::clicked);
        // Read before the action, because this very press may be the sixth click, after which the
        // box is disabled and the answer would be wrong.
        const int lands = probe.Box(n)->isEnabled() ? 1 : 0; // a disabled box takes no press
        probe.Act(probe.Box(n), QAccessibleActionInterface::pressAction());
        // Waiting here makes this route behave like the others for the caller: when Press returns,
        // the click has landed and the count can be compared.
        QTRY_COMPARE_WITH_TIMEOUT(clicked.count(), lands, WaitCeiling);
        break;
    }
    }
}

} // namespace

// Lets QFETCH and addColumn carry a Way inside a QVariant. The macro specialises a Qt template and
// so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Way)

#ifdef Q_OS_WIN
// The window with its frame as the screen shows it, in Qt's pixels: the desktop window
// manager's bounds (which leave out the invisible resize borders of Windows 10 and later), else
// the whole window. Qt's frameGeometry() always takes such borders off, also under Wine, which
// draws them as a visible frame.
QRect ShownFrame(const QWidget &window)
{
    // winId() creates the native window if there is none yet, so the handle is usable in both
    // calls below.
    const auto hwnd = reinterpret_cast<HWND>(window.winId());
    RECT outer{};
    // The second call runs only if the first fails. If both fail, the empty rectangle returned
    // matches no expected frame, so the comparison fails instead of passing by accident.
    if (FAILED(DwmGetWindowAttribute(hwnd, DWMWA_EXTENDED_FRAME_BOUNDS, &outer, sizeof outer)) &&
        !GetWindowRect(hwnd, &outer))
        return {};
    // Windows reports physical pixels here, while the tests count in Qt's logical ones: at a ratio
    // of 1.5 a left edge of 300 becomes 200.
    const qreal ratio = window.devicePixelRatioF();
    // Built from position and size because a RECT's right and bottom edges are exclusive, whereas
    // QRect's right() and bottom() name the last pixel inside.
    return QRect(qRound(outer.left / ratio), qRound(outer.top / ratio),
                 qRound((outer.right - outer.left) / ratio),
                 qRound((outer.bottom - outer.top) / ratio));
}
#endif

class FormTest : public QObject
{
    Q_OBJECT

  private slots:
    void layoutMatchesTheTable()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Zarno"));
        QCOMPARE(form.windowIcon().availableSizes(), QList<QSize>{QSize(48, 48)});
        // The outer size: on Windows the window with the frame that the system draws, once
        // fitted to it; offscreen, where Qt only feigns a frame, the client area.
#ifdef Q_OS_WIN
        QTRY_COMPARE_WITH_TIMEOUT(ShownFrame(form), QRect(200, 133, 713, 409), WaitCeiling);
#else
        QCOMPARE(form.size(), QSize(713, 409));
        QCOMPARE(form.frameGeometry().topLeft(), QPoint(200, 133));
#endif
        // QFontInfo describes the font in use after matching, so a substituted font of another
        // size would show up here.
        QCOMPARE(QFontInfo(form.font()).pixelSize(), 11);
        qInfo("the layout's font: %s", qPrintable(QFontInfo(form.font()).family()));

        for (const Expected &e : Table) {
            auto *w = form.findChild<QWidget *>(QLatin1String(e.name));
            // Stops the test before the null pointer is used in the lines below.
            QVERIFY2(w, e.name);
            QCOMPARE(w->parentWidget()->objectName(), QLatin1String(e.parent));
            QCOMPARE(w->geometry(), e.place);
            // The captions contain umlauts and ß, so the bytes have to be decoded as UTF-8 and not
            // as Latin-1 like the object names.
            QCOMPARE(TextOf(w), QString::fromUtf8(e.text));
            QCOMPARE(QFontInfo(w->font()).pixelSize(), e.fontPixels);
            QVERIFY2(w->isVisible(), e.name);
        }
        FormProbe probe(form);
        // The grid runs row by row in steps of 48 pixels. Row 2, column 3, both counted from 0,
        // gives n = 7 * 2 + 3 + 1 = 18 at x = 24 + 48 * 3 = 168 and y = 24 + 48 * 2 = 120.
        for (int row = 0; row < 7; ++row) {
            for (int column = 0; column < 7; ++column) {
                const int n = 7 * row + column + 1;
                QCheckBox *box = probe.Box(n);
                QCOMPARE(box->parentWidget()->objectName(), QStringLiteral("Panel3"));
                QCOMPARE(box->geometry(), QRect(24 + 48 * column, 24 + 48 * row, 33, 17));
                QCOMPARE(box->text(), QString::number(n));
                QCOMPARE(QFontInfo(box->font()).pixelSize(), 13);
            }
        }
        QCOMPARE(probe.Setting(0)->text(), QStringLiteral("einmal ziehen"));
        QCOMPARE(probe.Setting(1)->text(), QStringLiteral("ziehen bis 4er"));
        QVERIFY(!probe.Close()->icon().isNull());
        // Fields 1 to 6 are the drawn row and 7 to 12 the picked row, but the spoken name counts
        // within its row: field 9 is the third pick.
        QCOMPARE(probe.Edit(3)->accessibleName(), QStringLiteral("Gewinnzahlen: Zahl 3"));
        QCOMPARE(probe.Edit(9)->accessibleName(), QStringLiteral("Ausgewählt: Zahl 3"));
    }

    // The state every other test starts from: all boxes open and clear, all twelve fields empty
    // and disabled, drawing not yet possible, and the first setting chosen.
    void firstShowState()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        QCOMPARE(probe.EnabledBoxes(), 49);
        QVERIFY(probe.Checked().isEmpty());
        for (int n = 1; n <= 12; ++n) {
            QVERIFY(probe.Edit(n)->text().isEmpty());
            QVERIFY(!probe.Edit(n)->isEnabled());
            QCOMPARE(probe.Edit(n)->alignment(), Qt::AlignCenter);
        }
        QVERIFY(probe.Submit()->isEnabled());
        // Drawing becomes possible through a submission; the tests below rely on this order of
        // Submit before Draw.
        QVERIFY(!probe.Draw()->isEnabled());
        QVERIFY(probe.Close()->isEnabled());
        QVERIFY(probe.Setting(0)->isChecked());
        QVERIFY(!probe.Setting(1)->isChecked());
        QCOMPARE(form.Clicks(), std::uint8_t{0});
        QVERIFY(form.findChildren<QAbstractItemView *>().isEmpty()); // no list is ever shown
    }

    void tabFollowsTheTable()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        // Returns the starting box plus one name per step, so 52 steps give 53 names. Each round
        // starts again from box 1, which makes the walks comparable.
        auto walk = [&](int steps) {
            probe.Box(1)->setFocus(Qt::TabFocusReason);
            QStringList visited{QApplication::focusWidget()->objectName()};
            for (int i = 0; i < steps; ++i) {
                // The focus widget is fetched anew on each turn because the previous Tab has moved
                // it.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                visited << QApplication::focusWidget()->objectName();
            }
            return visited;
        };
        QStringList expected;
        for (int n = 1; n <= 49; ++n)
            expected << QStringLiteral("CheckBox%1").arg(n);
        // Disabled controls (the fields, "Zahlen ziehen" before a submission) are passed over.
        expected << "Button2"
                 << "BitBtn1"
                 << "RadioGroup1Item0"
                 << "CheckBox1";
        QCOMPARE(walk(52), expected);
        // A submission enables Button1, which then takes its place between the other two buttons.
        probe.Click(probe.Submit());
        // Entries 0 to 48 are the boxes, so the three from index 49 on are the stops right after
        // the grid.
        QCOMPARE(walk(52).mid(49, 3), (QStringList{"Button2", "Button1", "BitBtn1"}));

        // Shift+Tab walks the same order back.
        probe.Box(3)->setFocus(Qt::TabFocusReason);
        QStringList back;
        for (int i = 0; i < 6; ++i) {
            // Sent to the window and not to a widget, so Qt picks the receiver itself from the
            // current focus, as it does for a real key.
            QTest::keyClick(form.windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
            back << QApplication::focusWidget()->objectName();
        }
        // From box 3 the walk passes the start of the order after two steps and wraps round to its
        // end.
        QCOMPARE(back, (QStringList{"CheckBox2", "CheckBox1", "RadioGroup1Item0", "BitBtn1",
                                    "Button1", "Button2"}));
    }

    // Arrow keys, Home and End move through the grid as a calendar's days: by row and column,
    // on into the next row at a row's end, stopping at the grid's edges. They tick nothing.
    void gridKeysMoveTheFocus_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("to");
        // The columns hold plain ints, so the flags are stored as such here and turned back into
        // Qt's types when the key is sent.
        const int none = Qt::NoModifier, ctrl = Qt::ControlModifier;
        // Rows of the grid start at 1, 8, 15, 22 and so on. Box 25 lies in the row 22 to 28, hence
        // Home leads to 22 and End to 28, while with Ctrl they reach 1 and 49.
        const struct
        {
            const char *name;
            int from, key, modifiers, to;
        } cases[] = {
            {"Down from 1", 1, Qt::Key_Down, none, 8},
            {"Down from 42", 42, Qt::Key_Down, none, 49},
            {"Down stops in the bottom row", 45, Qt::Key_Down, none, 45},
            {"Up from 32", 32, Qt::Key_Up, none, 25},
            {"Up stops in the top row", 1, Qt::Key_Up, none, 1},
            {"Right from 1", 1, Qt::Key_Right, none, 2},
            {"Right at a row's end goes on", 7, Qt::Key_Right, none, 8},
            {"Right stops at 49", 49, Qt::Key_Right, none, 49},
            {"Left at a row's start goes back", 8, Qt::Key_Left, none, 7},
            {"Left stops at 1", 1, Qt::Key_Left, none, 1},
            {"keypad Down", 17, Qt::Key_Down, Qt::KeypadModifier, 24},
            {"Home", 25, Qt::Key_Home, none, 22},
            {"End", 25, Qt::Key_End, none, 28},
            {"End at the row's end", 49, Qt::Key_End, none, 49},
            {"Ctrl+Home", 25, Qt::Key_Home, ctrl, 1},
            {"Ctrl+End", 1, Qt::Key_End, ctrl, 49},
        };
        for (const auto &c : cases)
            QTest::newRow(c.name) << c.from << c.key << c.modifiers << c.to;
    }
    void gridKeysMoveTheFocus()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, to);
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        probe.Box(from)->setFocus(Qt::TabFocusReason);
        // The key goes through the window's focus handling, so the test covers the path from the
        // window to the focused box.
        QTest::keyClick(form.windowHandle(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(QApplication::focusWidget(), probe.Box(to));
        QCOMPARE(form.Clicks(), std::uint8_t{0});
        // Moving the focus must neither tick a box nor use up one of the six clicks.
        QVERIFY(probe.Checked().isEmpty());
        QTest::keyClick(form.windowHandle(), Qt::Key_Space); // space ticks where the focus is
        // The tick on the target box confirms that the focus is really there for keys, and is not
        // merely reported there.
        QCOMPARE(probe.Checked(), Numbers{to});
        QCOMPARE(form.Clicks(), std::uint8_t{1});
    }

    void typicalRun()
    {
        // Each scripted word gives its value plus one here: 41, 6, 14, 32, 1, 27 become 42, 7, 15,
        // 33, 2, 28. No two are equal, so six words are enough for the draw.
        TForm1 form(ScriptedWords({41, 6, 14, 32, 1, 27}));
        SHOW_FORM(form);
        FormProbe probe(form);
        for (int n : {3, 11, 19, 27, 35}) {
            probe.ClickBox(n);
            QCOMPARE(probe.EnabledBoxes(), 49);
        }
        probe.ClickBox(44);
        // The sixth click disables the whole grid at once, ticked boxes included.
        QCOMPARE(probe.EnabledBoxes(), 0);
        // Checked() lists the boxes in ascending numeric order, while the rows are sorted as text:
        // there "3" comes after "27".
        QCOMPARE(probe.Checked(), (Numbers{3, 11, 19, 27, 35, 44}));
        // The lock is not a submission, so drawing stays impossible until the picks are submitted.
        QVERIFY(!probe.Draw()->isEnabled());

        probe.Click(probe.Submit());
        QCOMPARE(probe.PickRow(), (QStringList{"11", "19", "27", "3", "35", "44"}));
        QVERIFY(probe.Draw()->isEnabled());
        // Submitting fills the pick row only; the draw row keeps its six empty fields.
        QCOMPARE(probe.DrawRow(), QStringList(6, QString()));

        probe.Click(probe.Draw());
        // The numbers 42, 7, 15, 33, 2, 28 in text order: "15" precedes "2" because the first
        // characters are compared first, and "7" comes last.
        QCOMPARE(probe.DrawRow(), (QStringList{"15", "2", "28", "33", "42", "7"}));
        QCOMPARE(probe.PickRow(), (QStringList{"11", "19", "27", "3", "35", "44"}));
    }

    void sixthClickLocks_data()
    {
        QTest::addColumn<Numbers>("clicks");
        QTest::addColumn<Numbers>("checked");
        QTest::addColumn<Way>("way");
        // It is clicks that count, not ticks: three pairs of tick and untick leave nothing checked
        // and still lock. In "corners" the second click on 7 clears it, so four boxes remain. The
        // checked lists are ascending to match Checked().
        const struct
        {
            const char *name;
            Numbers clicks, checked;
        } cases[] = {
            {"six different", {3, 11, 19, 27, 35, 44}, {3, 11, 19, 27, 35, 44}},
            {"three check-uncheck pairs", {1, 1, 2, 2, 3, 3}, {}},
            {"sixth click unchecks", {1, 2, 3, 4, 5, 5}, {1, 2, 3, 4}},
            {"corners", {1, 7, 43, 49, 25, 7}, {1, 25, 43, 49}},
            {"five clicks stay open", {9, 8, 7, 6, 5}, {5, 6, 7, 8, 9}},
        };
        const struct
        {
            const char *name;
            Way way;
        } ways[] = {{"caption", Way::Caption},
                    {"indicator", Way::Indicator},
                    {"space", Way::Space},
                    {"select key", Way::SelectKey},
                    {"held space", Way::HeldSpace},
                    {"touch", Way::Touch},
                    {"accessible toggle", Way::AccessibleToggle},
                    {"accessible press", Way::AccessiblePress}};
        // Each of the five click sequences is combined with each of the eight routes, which gives
        // 40 rows.
        for (const auto &c : cases) {
            for (const auto &w : ways)
                QTest::addRow("%s, %s", c.name, w.name) << c.clicks << c.checked << w.way;
        }
    }
    void sixthClickLocks()
    {
        QFETCH(Numbers, clicks);
        QFETCH(Numbers, checked);
        QFETCH(Way, way);
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        for (int i = 0; i < clicks.size(); ++i) {
            Press(probe, clicks[i], way);
            // Checked after each click and not just at the end, so a route that counts twice or
            // not at all fails at the click where it happens.
            QCOMPARE(form.Clicks(), std::uint8_t(i + 1));
            // Clicks one to five leave all 49 boxes enabled, the sixth leaves none; there is no
            // state in between.
            QCOMPARE(probe.EnabledBoxes(), i + 1 < 6 ? 49 : 0);
        }
        QCOMPARE(probe.Checked(), checked);
        // The sequence of five clicks ends here because its grid is still open and the attempts
        // below would change it.
        if (clicks.size() < 6)
            return;

        // Locked: no mouse, key, double click or accessibility action changes a box, and
        // submitting keeps the lock.
        for (int n : {1, 3, 25, 49}) {
            // The sample mixes boxes that are ticked and unticked in the different cases, so both
            // kinds are tried against the lock.
            probe.ClickBox(n);
            probe.ClickIndicator(n);
            probe.DoubleClick(probe.Box(n));
            QTest::keyClick(probe.Box(n), Qt::Key_Space);
            Press(probe, n, Way::SelectKey);
            Press(probe, n, Way::HeldSpace);
            Press(probe, n, Way::Touch);
            Press(probe, n, Way::AccessibleToggle);
            // The box is disabled by now, so Press expects no clicked signal and does not wait for
            // one.
            Press(probe, n, Way::AccessiblePress);
        }
        probe.Click(probe.Submit());
        probe.Click(probe.Submit());
        QCOMPARE(probe.Checked(), checked);
        QCOMPARE(probe.EnabledBoxes(), 0);
        // The count stays at six: attempts on a locked grid are not added to it.
        QCOMPARE(form.Clicks(), std::uint8_t{6});
    }

    // Only the left button clicks a box; the others, and keys other than Space (and Select,
    // which some keyboards and remote controls have in its place), change nothing and count
    // for nothing.
    void otherButtonsAndKeysAreNoClick()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        QCheckBox *box = probe.Box(20);
        // The events go to the native window, so the point is given in the form's coordinates and
        // Qt finds the box under it.
        const QPoint at = box->mapTo(&form, box->rect().center());
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton, Qt::BackButton}) {
            QTest::mouseClick(form.windowHandle(), button, {}, at);
            QTest::mouseDClick(form.windowHandle(), button, {}, at);
        }
        for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_X, Qt::Key_1})
            QTest::keyClick(box, Qt::Key(key));
        QCOMPARE(form.Clicks(), std::uint8_t{0});
        QVERIFY(probe.Checked().isEmpty());
        QVERIFY(!box->testAttribute(Qt::WA_InputMethodEnabled)); // no input method reaches it
    }

    // A double click is two changes of the box, and each change counts once.
    void doubleClickCountsEachChange()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        // toggled fires on a change of state, so the spy counts changes independently of the
        // form's own counter, and the two can be compared.
        QSignalSpy changes(probe.Box(10), &QCheckBox::toggled);
        probe.DoubleClick(probe.Box(10));
        QCOMPARE(changes.count(), 2);
        QCOMPARE(form.Clicks(), std::uint8_t{2});
        // Two changes cancel out: the box is clear again, yet two of the six clicks are spent.
        QVERIFY(!probe.Box(10)->isChecked());
    }

    // A press that ends off the box, beside it or on another box, changes no box: no click,
    // however often it happens.
    void pressReleasedElsewhereIsNoClick_data()
    {
        // A target of 0 means that the release falls beside box 17, on no box at all; any other
        // value is the number of the box it falls on.
        QTest::addColumn<int>("to");
        QTest::newRow("released beside the box") << 0;
        QTest::newRow("released on another box") << 18;
    }
    void pressReleasedElsewhereIsNoClick()
    {
        QFETCH(int, to);
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        QWindow *window = form.windowHandle();
        QCheckBox *box = probe.Box(17);
        const QPoint from = box->mapTo(&form, box->rect().center());
        // Beside the box means 7 pixels past its right edge. A box is 33 wide and the columns are
        // 48 apart, so x = 40 lies in the 15-pixel gap before the next one.
        const QPoint release = to ? probe.Box(to)->mapTo(&form, probe.Box(to)->rect().center())
                                  : box->mapTo(&form, QPoint(box->width() + 7, 8));
        // These two checks make sure that the release point hits what it is meant to hit. Without
        // them a shifted layout could let the test pass for the wrong reason.
        QVERIFY(!to || form.childAt(release) == probe.Box(to));
        QVERIFY(to || form.childAt(release)->objectName() == QLatin1String("Panel3"));
        // Six rounds, because that many counted clicks would lock the grid; the enabled boxes
        // afterwards show that none was counted.
        for (int i = 0; i < 6; ++i) {
            QTest::mousePress(window, Qt::LeftButton, {}, from);
            // The pointer moves out by way of a midpoint, so the pressed box receives moves before
            // the release, as in a real drag.
            QTest::mouseMove(window, (from + release) / 2);
            QTest::mouseMove(window, release);
            QTest::mouseRelease(window, Qt::LeftButton, {}, release);
        }
        QCOMPARE(form.Clicks(), std::uint8_t{0});
        QVERIFY(probe.Checked().isEmpty());
        QCOMPARE(probe.EnabledBoxes(), 49);
        probe.ClickBox(17); // a whole click still counts
        QCOMPARE(form.Clicks(), std::uint8_t{1});
        QCOMPARE(probe.Checked(), Numbers{17});
    }

    // A touch that the system takes over ends in a cancel: on a box or a button it clicks
    // nothing, leaves nothing held down, and the next taps count as ever, to the lock.
    void cancelledTouchIsNoClick()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        QWindow *window = form.windowHandle();
        for (QAbstractButton *pressed : {static_cast<QAbstractButton *>(probe.Box(17)),
                                         static_cast<QAbstractButton *>(probe.Submit())}) {
            QSignalSpy clicked(pressed, &QAbstractButton::clicked);
            const QPoint at = pressed->mapTo(&form, pressed->rect().center());
            QTest::touchEvent(window, TouchScreen()).press(0, at);
            QVERIFY(pressed->isDown());
            QWindowSystemInterface::handleTouchCancelEvent<
                QWindowSystemInterface::SynchronousDelivery>(window, TouchScreen());
            QVERIFY(!pressed->isDown());
            QCOMPARE(clicked.count(), 0);
        }
        QCOMPARE(form.Clicks(), std::uint8_t{0});
        QVERIFY(probe.Checked().isEmpty());
        QVERIFY(probe.Edit(7)->text().isEmpty());
        for (int n : {17, 3, 11, 19, 20, 45})
            Press(probe, n, Way::Touch);
        QCOMPARE(form.Clicks(), std::uint8_t{6});
        QCOMPARE(probe.Checked(), (Numbers{3, 11, 17, 19, 20, 45}));
        QCOMPARE(probe.EnabledBoxes(), 0);
    }

    // The window seeds its generator once, while it is created, from one reading of the clock
    // at its full resolution, and every draw after that continues one sequence.
    void generatorIsSeededOnceFromTheClock()
    {
        using namespace std::chrono;
        // Twenty draws from a window whose clock reads start and then runs on.
        auto drawRows = [](nanoseconds start, QStringList *rows) {
            // The clock below captures this variable by reference, so the test can move time
            // forward while the window lives.
            nanoseconds time = start;
            int reads = 0;
            TForm1 form(Clock([&] {
                ++reads;
                return time;
            }));
            // Compared before SHOW_FORM, which ties the single reading to the constructor.
            QCOMPARE(reads, 1); // while the window is created, before it shows
            SHOW_FORM(form);
            FormProbe probe(form);
            probe.Click(probe.Submit());
            for (int i = 0; i < 20; ++i) {
                // Were the generator seeded again at a draw, it would get a different time and the
                // rows would leave the sequence that twin produces.
                time += milliseconds(7); // the generator must not look again
                probe.Click(probe.Draw());
                *rows << probe.DrawRow().join(QLatin1Char(','));
            }
            QCOMPARE(reads, 1);
        };
        // The part below one second is not zero, so a seed cut to seconds, milliseconds or
        // microseconds would not match twin.
        const nanoseconds start = seconds(1797400000) + nanoseconds(123456789);
        QStringList rows, nanosecondLater;
        drawRows(start, &rows);
        drawRows(start + nanoseconds(1), &nanosecondLater);
        // A failed QCOMPARE inside the lambda returns from the lambda only, so the test has to ask
        // for failures itself before it uses the rows.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(rows.size(), 20);
        // The seed is the clock's whole nanosecond count. twin carries on from one DrawSix call to
        // the next, so the rows must be compared in the order in which they were drawn.
        const RandomWords twin = TestWords(static_cast<std::uint64_t>(start.count()));
        for (const QString &row : rows)
            QCOMPARE(row, InTextOrder(DrawSix(twin)).join(QLatin1Char(',')));
        QVERIFY(nanosecondLater != rows); // two starts a nanosecond apart draw differently
    }

    // What counts is the change of a box's state, whatever made it: a route that the tests
    // do not know of counts as well, here a change made from code.
    void everyChangeOfStateCounts()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        for (int n = 1; n <= 5; ++n)
            probe.Box(n)->setChecked(true);
        // Setting a box to the state it already has emits no toggled signal, so the count stays at
        // five.
        probe.Box(5)->setChecked(true); // no change, no click
        QCOMPARE(form.Clicks(), std::uint8_t{5});
        QCOMPARE(probe.EnabledBoxes(), 49);
        // This clears box 2, and as the sixth change it locks the grid: unticking counts like
        // ticking.
        probe.Box(2)->toggle();
        QCOMPARE(form.Clicks(), std::uint8_t{6});
        QCOMPARE(probe.EnabledBoxes(), 0);
    }

    // An accessibility tool's press lands a moment after it is asked for; if the sixth click
    // comes from another route in between, the locked box stays as it is.
    void pressLandingAfterTheLockChangesNothing()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        for (int n : {1, 2, 3, 4, 5})
            probe.ClickBox(n);
        // Box 30 is still enabled when the press is asked for; the spy tells when it finally
        // lands.
        QSignalSpy landed(probe.Box(30), &QAbstractButton::clicked);
        probe.Act(probe.Box(30), QAccessibleActionInterface::pressAction());
        QCOMPARE(landed.count(), 0);                                          // still on its way
        probe.Act(probe.Box(31), QAccessibleActionInterface::toggleAction()); // the sixth
        QCOMPARE(probe.EnabledBoxes(), 0);
        // The clicked signal arrives even though the grid has locked in the meantime. The test has
        // to wait for it, since before that moment box 30 would be clear anyway and the checks
        // below would prove nothing.
        QTRY_COMPARE_WITH_TIMEOUT(landed.count(), 1, WaitCeiling);
        // Box 31 made the sixth click and stays ticked; box 30 is absent and the count has not
        // moved to seven.
        QCOMPARE(probe.Checked(), (Numbers{1, 2, 3, 4, 5, 31}));
        QCOMPARE(form.Clicks(), std::uint8_t{6});
    }

    void submitShowsPicksInTextOrder_data()
    {
        QTest::addColumn<Numbers>("ticked");
        QTest::addColumn<QStringList>("row");
        QTest::newRow("six") << Numbers{3, 11, 19, 27, 35, 44}
                             << QStringList{"11", "19", "27", "3", "35", "44"};
        // Slots without a pick hold "0", which sorts before the other numbers in text order, so
        // the zeros fill the row from the left.
        QTest::newRow("three") << Numbers{5, 17, 23} << QStringList{"0", "0", "0", "17", "23", "5"};
        QTest::newRow("none") << Numbers{} << QStringList(6, QStringLiteral("0"));
        // Ticked in the order 9, 10, 1: the row depends neither on the order of clicking nor on
        // numeric order, as "10" stands before "9".
        QTest::newRow("1, 9 and 10")
            << Numbers{9, 10, 1} << QStringList{"0", "0", "0", "1", "10", "9"};
        QTest::newRow("both ends") << Numbers{49, 1} << QStringList{"0", "0", "0", "0", "1", "49"};
    }
    void submitShowsPicksInTextOrder()
    {
        QFETCH(Numbers, ticked);
        QFETCH(QStringList, row);
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        for (int n : ticked)
            probe.ClickBox(n);
        probe.Click(probe.Submit());
        QCOMPARE(probe.PickRow(), row);
        QVERIFY(probe.Draw()->isEnabled());
        QCOMPARE(probe.DrawRow(), QStringList(6, QString()));
        probe.Click(probe.Submit()); // a second press shows the same row
        QCOMPARE(probe.PickRow(), row);
        // Sorted because Checked() answers in ascending order, while the data lists the boxes in
        // the order of clicking.
        std::sort(ticked.begin(), ticked.end());
        QCOMPARE(probe.Checked(), ticked); // submitting leaves the boxes as they were
    }

    // Before the lock the user may change the boxes and submit again: the row follows them.
    void resubmitReplacesTheRow()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        probe.ClickBox(20);
        probe.ClickBox(2);
        probe.Click(probe.Submit());
        QCOMPARE(probe.PickRow(), (QStringList{"0", "0", "0", "0", "2", "20"}));
        // Clears box 20 again, and the next line ticks 48 in its place. That makes four clicks in
        // all, so the grid is still open for the second submission.
        probe.ClickBox(20);
        probe.ClickBox(48);
        probe.Click(probe.Submit());
        QCOMPARE(probe.PickRow(), (QStringList{"0", "0", "0", "0", "2", "48"}));
    }

    // The window lets no seventh box be checked; should one be, the row still has six slots.
    void surplusCheckedBoxesStayOutOfTheRow()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        // Ticked from 49 down, so the first six ticked are 49 to 44. setChecked works from code on
        // disabled boxes too, which is how more than six become checked despite the lock.
        for (int n = 49; n >= 1; --n)
            probe.Box(n)->setChecked(true);
        probe.Click(probe.Submit());
        // The slots go to the six lowest numbers, and sorting as text comes after that choice.
        // Sorting all 49 first would have given 1, 10, 11, 12, 13, 14.
        QCOMPARE(probe.PickRow(), (QStringList{"1", "2", "3", "4", "5", "6"}));
    }

    void drawsAreDistinctAndInTextOrder()
    {
        const std::uint64_t seed = 4242;
        TForm1 form(TestWords(seed));
        SHOW_FORM(form);
        FormProbe probe(form);
        // Three clicks keep the grid open, so the loop can also show that drawing does not lock
        // it.
        for (int n : {8, 16, 24})
            probe.ClickBox(n);
        probe.Click(probe.Submit());
        const QStringList picks = probe.PickRow();

        const RandomWords twin = TestWords(seed); // the same sequence, drawn without the window
        std::set<QString> seen;
        for (int i = 0; i < 300; ++i) {
            probe.Click(probe.Draw());
            const QStringList row = probe.DrawRow();
            const auto drawn = DrawSix(twin);
            QCOMPARE(row, InTextOrder(drawn));
            QVERIFY(RowHolds(row, 1));
            // A set drops duplicates, so a size of six means that the six numbers differ.
            QCOMPARE(std::set<QString>(row.begin(), row.end()).size(), std::size_t{6});
            seen.insert(row.begin(), row.end());
            // From here on, each draw is checked to leave the picks, the ticks, the open grid and
            // the click count as they were.
            QCOMPARE(probe.PickRow(), picks);
            QCOMPARE(probe.Checked(), (Numbers{8, 16, 24}));
            QCOMPARE(probe.EnabledBoxes(), 49);
            QCOMPARE(form.Clicks(), std::uint8_t{3});
        }
        // With 1800 numbers drawn, both ends of the range must have come up, which would reveal a
        // range that is one short. The fixed seed makes the outcome the same on each run.
        QVERIFY(seen.count(QStringLiteral("1")) && seen.count(QStringLiteral("49")));
    }

    void drawButtonDoesNothingBeforeASubmission()
    {
        TForm1 form(ScriptedWords({})); // any word taken fails the test
        SHOW_FORM(form);
        FormProbe probe(form);
        probe.Click(probe.Draw());
        probe.DoubleClick(probe.Draw());
        QTest::keyClick(probe.Draw(), Qt::Key_Space);
        QCOMPARE(probe.DrawRow(), QStringList(6, QString()));
    }

    void settingChangesNoDraw()
    {
        // Both windows get the same seed, so any difference between their draws could only come
        // from the setting.
        TForm1 once(TestWords(99)), untilFour(TestWords(99));
        SHOW_FORM(untilFour);
        FormProbe probe(untilFour);
        probe.ClickCaption(probe.Setting(1));
        QVERIFY(probe.Setting(1)->isChecked());
        QVERIFY(!probe.Setting(0)->isChecked());
        FormProbe reference(once);
        // click() is called on the buttons directly because the reference window is not shown and
        // cannot receive mouse events.
        for (FormProbe *p : {&probe, &reference})
            p->Submit()->click();
        for (int i = 0; i < 20; ++i) {
            probe.Click(probe.Draw());
            reference.Draw()->click();
            // The two windows draw in step. If the setting used even one extra word, the sequences
            // would part and the next rows would differ.
            QCOMPARE(probe.DrawRow(), reference.DrawRow());
        }
        // No box was ticked before the submission, so all six slots hold "0".
        QCOMPARE(probe.PickRow(), QStringList(6, QStringLiteral("0")));
    }

    // Keys of every kind on every control that takes focus: whatever they trigger,
    // the rows stay whole and valid and the lock holds.
    void keysOnEveryControlAreHarmless()
    {
        TForm1 form(TestWords(5));
        SHOW_FORM(form);
        FormProbe probe(form);
        const Qt::Key keys[] = {Qt::Key_Space,  Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape,
                                Qt::Key_Up,     Qt::Key_Down,   Qt::Key_Left,  Qt::Key_Right,
                                Qt::Key_Delete, Qt::Key_A,      Qt::Key_1,     Qt::Key_Backtab,
                                Qt::Key_Home,   Qt::Key_End};
        QList<QWidget *> controls;
        for (QWidget *w : form.findChildren<QWidget *>()) {
            // Chosen by focus policy and not by whether a control is enabled, so controls that are
            // disabled at the start are tried as well.
            if (w->focusPolicy() != Qt::NoFocus)
                controls << w;
        }
        // Guards against a search that finds too little, in which case the loops below would pass
        // without testing much.
        QVERIFY(controls.size() > 50);
        // Space on the boxes uses up the six clicks in the first round, so the later rounds press
        // the same keys on a locked grid.
        for (int round = 0; round < 3; ++round) {
            for (QWidget *w : controls) {
                if (w->objectName() == QLatin1String("BitBtn1"))
                    continue; // it closes the window; its own test covers that
                for (Qt::Key key : keys) {
                    // Set again for each key, since the one before may have moved the focus, as
                    // Tab and the arrow keys do.
                    w->setFocus(Qt::OtherFocusReason);
                    QTest::keyClick(w, key);
                    QVERIFY(form.isVisible());
                    QVERIFY(probe.Checked().size() <= 6);
                    QVERIFY(form.Clicks() <= 6);
                    // The rule that holds the form together: all boxes are enabled below six
                    // clicks, and none from six on.
                    QVERIFY(probe.EnabledBoxes() == (form.Clicks() < 6 ? 49 : 0));
                    // A row is either untouched, with six empty fields, or filled throughout; a
                    // mixture fails both conditions.
                    for (const QStringList &row : {probe.PickRow(), probe.DrawRow()})
                        QVERIFY(row == QStringList(6, QString()) || RowHolds(row, 0));
                }
            }
        }
        QCOMPARE(form.Clicks(), std::uint8_t{6}); // space on the boxes used up the clicks
    }

    // What assistive technology is told: one window, panes within it, read-only fields that
    // their row's label labels, and each row's numbers on its button once shown.
    void accessibleTree()
    {
        TForm1 form(ScriptedWords({41, 6, 14, 32, 1, 27}));
        SHOW_FORM(form);
        FormProbe probe(form);
        // Qt keeps the returned interfaces in its own cache, so they are not deleted here.
        auto accessible = [](QObject *object) {
            return QAccessible::queryAccessibleInterface(object);
        };
        QCOMPARE(accessible(&form)->role(), QAccessible::Window);
        QCOMPARE(accessible(&form)->text(QAccessible::Name), QStringLiteral("Zarno"));
        for (const char *panel : {"Panel1", "Panel3"})
            QCOMPARE(accessible(probe.Find(QLatin1String(panel)))->role(), QAccessible::Pane);
        for (int n = 1; n <= 12; ++n) {
            QAccessibleInterface *field = accessible(probe.Edit(n));
            const QAccessible::State state = field->state();
            QVERIFY(state.readOnly && state.disabled && !state.editable && !state.focusable);
            // Each relation pairs an interface with its role, so first.first is the label's
            // interface. Having just one label means that a field is not announced under both
            // rows.
            const auto labels = field->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels.first().first->object()->objectName(),
                     QLatin1String(n <= 6 ? "Label2" : "Label1"));
        }
        // The same link seen from the other end: Label1 names the six fields of the pick row.
        QCOMPARE(accessible(probe.Find(QStringLiteral("Label1")))
                     ->relations(QAccessible::Labelled)
                     .size(),
                 6);

        // Five clicks by mouse leave the focus on box 35, where the keys below start.
        for (int n : {3, 11, 19, 27, 35})
            probe.ClickBox(n);
        QTest::keyClick(form.windowHandle(), Qt::Key_Down); // from 35 to 42
        // Box 42 ends its row, so the first Right goes on to 43 and the second to 44.
        QTest::keyClick(form.windowHandle(), Qt::Key_Right);
        QTest::keyClick(form.windowHandle(), Qt::Key_Right);
        QTest::keyClick(form.windowHandle(), Qt::Key_Space); // 44: the lock
        // The lock disables the box that had the focus, so the focus has to go elsewhere; it lands
        // on the button the user needs next.
        QCOMPARE(QApplication::focusWidget(), probe.Submit());
        // The lock message lists the ticks in numeric order; text order appears only once they are
        // submitted.
        QCOMPARE(probe.Submit()->accessibleDescription(),
                 QStringLiteral("Zahlen gesperrt nach sechs Klicks, angekreuzt: "
                                "3, 11, 19, 27, 35, 44."));
        // Goes to whatever has the focus, so it submits only because the lock moved the focus to
        // this button.
        QTest::keyClick(form.windowHandle(), Qt::Key_Space);
        // Only the end is compared, because the message about the lock may still stand before the
        // submitted row.
        QVERIFY(probe.Submit()->accessibleDescription().endsWith(
            QStringLiteral("Ausgewählt: 11, 19, 27, 3, 35, 44")));
        probe.Click(probe.Draw());
        QCOMPARE(probe.Draw()->accessibleDescription(),
                 QStringLiteral("Gewinnzahlen: 15, 2, 28, 33, 42, 7"));
    }

    // The rows and the close glyph take their colours from the palette, and follow it when
    // the theme changes: readable on light and dark alike. The themes here give edit fields
    // the window's colour and grey an inactive window's text, as GTK's Adwaita does under
    // Qt 6.8: a locked box still looks locked, and an open one open, active or not.
    void coloursFollowThePalette_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light") << QColor(0xef, 0xef, 0xef) << QColor(Qt::black);
        QTest::newRow("dark") << QColor(0x2b, 0x2b, 0x2b) << QColor(0xf0, 0xf0, 0xf0);
        QTest::newRow("Adwaita dark") << QColor(0x32, 0x32, 0x32) << QColor(Qt::white);
    }
    void coloursFollowThePalette()
    {
        QFETCH(QColor, window);
        QFETCH(QColor, text);
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        // Six clicks lock this window's grid, so its boxes use the disabled colours. Box 7 stays
        // clear, which leaves its indicator free of a tick mark for the comparison below.
        for (int n : {1, 2, 3, 4, 5, 6})
            probe.ClickBox(n);
        // The arguments are window text, button, light, dark, mid, text, bright text, base and
        // window. Base equals window, so a field's background cannot be told apart from its
        // surroundings by colour.
        QPalette theme(text, window, window.lighter(), window.darker(), window.darker(120), text,
                       text, window, window);
        // Halfway between text and background in each channel, so the grey suits light and dark
        // themes alike: black on 0xef gives about 0x77.
        const QColor grey = QColor::fromRgbF((text.redF() + window.redF()) / 2,
                                             (text.greenF() + window.greenF()) / 2,
                                             (text.blueF() + window.blueF()) / 2);
        for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            theme.setColor(QPalette::Disabled, role, grey); // as themes grey out what is disabled
        theme.setColor(QPalette::Inactive, QPalette::WindowText, grey);
        TForm1 open(TestWords(2)); // a window whose grid is not locked
        SHOW_FORM(open);
        // The palette belongs to the application, so it has to be restored or the tests that
        // follow would run with this theme.
        const QPalette before = QApplication::palette();
        QApplication::setPalette(theme);
        QTRY_COMPARE_WITH_TIMEOUT(form.palette().color(QPalette::Window), window,
                                  WaitCeiling); // as a theme change comes
        // Both windows must have taken the new palette before anything is measured.
        QTRY_COMPARE_WITH_TIMEOUT(open.palette().color(QPalette::Window), window, WaitCeiling);
        // The inside of box 7's indicator, as drawn in each window.
        auto inside = [](QCheckBox *box) {
            QStyleOptionButton option;
            option.initFrom(box);
            const QPoint centre =
                box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
            return box->grab().toImage().pixelColor(centre);
        };
        const QColor lockedInside = inside(probe.Box(7));
        const QColor openInside = inside(FormProbe(open).Box(7));
        const QColor inactiveNumber =
            FormProbe(open).Box(7)->palette().color(QPalette::Inactive, QPalette::WindowText);
        // Undoes the screen's gamma curve for each channel and weights the results, with green
        // counting most. Black gives 0 and white gives 1.
        auto luminance = [](const QColor &c) {
            auto linear = [](qreal v) {
                return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            };
            return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) +
                   0.0722 * linear(c.blueF());
        };
        // The lighter colour is put on top, so the order of the arguments does not matter. Equal
        // colours give 1, black on white gives 1.05 / 0.05 = 21, and black on the light theme's
        // 0xef about 18.
        auto contrast = [&](const QColor &a, const QColor &b) {
            const qreal la = luminance(a), lb = luminance(b);
            return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
        };
        // A copy, so the values remain available after the application's palette has been put
        // back. The disabled group is the one that matters, as the fields are disabled from the
        // start.
        const QPalette field = probe.Edit(7)->palette();
        const qreal rows = contrast(field.color(QPalette::Disabled, QPalette::Text),
                                    field.color(QPalette::Disabled, QPalette::Base));
        const QPalette box = probe.Box(1)->palette();
        const qreal number = contrast(box.color(QPalette::Disabled, QPalette::WindowText),
                                      theme.color(QPalette::Window));
        const QImage glyph = probe.Close()->icon().pixmap(16).toImage();
        qreal cross = 0;
        for (int y = 0; y < glyph.height(); ++y) {
            for (int x = 0; x < glyph.width(); ++x) {
                const QColor c = glyph.pixelColor(x, y);
                // Partly transparent pixels at the edges of the strokes would blend with the
                // button, so only opaque ones are measured, and the best of them counts. A glyph
                // without any leaves cross at 0 and fails below.
                if (c.alpha() == 255)
                    cross = std::max(cross, contrast(c, theme.color(QPalette::Button)));
            }
        }
        // The measurements are taken before this line and judged after it: a failed QCOMPARE
        // leaves the function at once and would otherwise keep the theme in place for later tests.
        QApplication::setPalette(before);
        // The theme's own colours, not ones kept from the palette before.
        QCOMPARE(field.color(QPalette::Disabled, QPalette::Text), text);
        QCOMPARE(field.color(QPalette::Disabled, QPalette::Base), window);
        // The middle of the 16-pixel glyph lies on the cross, so its colour is that of the
        // strokes.
        QCOMPARE(glyph.pixelColor(8, 8), text);
        QVERIFY2(rows >= 7, qPrintable(QString::number(rows)));
        QVERIFY2(number >= 4.5, qPrintable(QString::number(number)));
        QVERIFY2(cross >= 3, qPrintable(QString::number(cross)));
        // With base and window alike, a locked and an open box could look the same; their insides
        // must therefore differ in brightness.
        const qreal apart = contrast(lockedInside, openInside);
        QVERIFY2(apart >= 1.1, qPrintable(QStringLiteral("%1 against %2: %3")
                                              .arg(lockedInside.name(), openInside.name())
                                              .arg(apart)));
        // The theme greys the text of inactive windows, but an open box must keep the full text
        // colour there, or it would look locked.
        QCOMPARE(inactiveNumber, text);
    }

    void closingEndsTheEventLoop_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("click on S&chließen") << 0;
        QTest::newRow("Alt+C") << 1;
        QTest::newRow("the window's close") << 2;
    }
    void closingEndsTheEventLoop()
    {
        QFETCH(int, way);
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        FormProbe probe(form);
        // A zero timer fires once the event loop runs, so the window is closed from inside exec()
        // and not before it starts.
        QTimer::singleShot(0, &form, [&] {
            if (way == 0)
                probe.Click(probe.Close());
            else if (way == 1)
                QTest::keyClick(&form, Qt::Key_C, Qt::AltModifier);
            else
                form.windowHandle()->close(); // what a window manager's close request does
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // If closing does not end the loop, this ends it with code 1, so the comparison below
        // fails and the test does not hang.
        connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        watchdog.start(WaitCeiling);
        // Closing the last visible window makes Qt quit with code 0, which tells this apart from
        // the watchdog's exit.
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!form.isVisible());
    }

    // Measured from the font and the style's metrics: every caption fits its control.
    void noCaptionIsCut()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        for (QWidget *w : form.findChildren<QWidget *>()) {
            const QString family = QFontInfo(w->font()).family();
            // The widths below depend on the font, so measuring with some substitute would say
            // nothing about the real layout.
            QVERIFY2(family == QLatin1String("MS Sans Serif") ||
                         family == QLatin1String("Liberation Sans"),
                     qPrintable(family));
            const QFontMetrics metrics = w->fontMetrics();
            const QStyle *style = w->style();
            QString text = TextOf(w);
            // The ampersand marks the mnemonic and is not drawn, so it must not add to the width.
            text.remove(QLatin1Char('&'));
            int needed = metrics.horizontalAdvance(text);
            if (qobject_cast<QCheckBox *>(w)) {
                // A box also needs room for its indicator and the gap before the caption; the
                // radio buttons below use metrics of their own for the same parts.
                needed += style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                          style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
            } else if (qobject_cast<QRadioButton *>(w)) {
                needed += style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) +
                          style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
            } else if (auto *button = qobject_cast<QPushButton *>(w)) {
                // The icon's width and a gap of 4 pixels come on top of the caption.
                if (!button->icon().isNull())
                    needed += button->iconSize().width() + 4;
                needed += 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
            } else if (qobject_cast<QLineEdit *>(w)) {
                // The widest number a field shows, inside the field's frame.
                needed = metrics.horizontalAdvance(QStringLiteral("49")) +
                         2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w) + 4;
            } else if (qobject_cast<QGroupBox *>(w)) {
                needed += 2 * metrics.averageCharWidth();
            }
            // Panels have no text and need 0 pixels, so they pass without a special case; labels
            // need just the width of their text.
            QVERIFY2(needed <= w->width(), qPrintable(QStringLiteral("%1 needs %2 px of %3")
                                                          .arg(w->objectName())
                                                          .arg(needed)
                                                          .arg(w->width())));
            // The height is checked only where there is text, which leaves out the panels and the
            // empty fields.
            QVERIFY2(text.isEmpty() || metrics.height() <= w->height(),
                     qPrintable(w->objectName()));
        }
    }

    void resizeMovesNothing()
    {
        TForm1 form(TestWords(1));
        SHOW_FORM(form);
        // Geometry of each control before any resizing, kept under its object name.
        QHash<QString, QRect> before;
        const auto controls = form.findChildren<QWidget *>();
        for (QWidget *w : controls)
            before.insert(w->objectName(), w->geometry());
        // First smaller than the layout, then larger, then back to the usual size, so both cutting
        // off and spare room are covered.
        for (const QSize size : {QSize(300, 200), QSize(1200, 900), QSize(713, 409)}) {
            form.resize(size);
            // The window system may apply a new size with a delay, so the controls are compared
            // only once it has arrived.
            QTRY_COMPARE_WITH_TIMEOUT(form.size(), size, WaitCeiling);
            for (QWidget *w : controls)
                QCOMPARE(w->geometry(), before.value(w->objectName()));
        }
    }
};

QTEST_MAIN(FormTest)
#include "tst_form.moc"
