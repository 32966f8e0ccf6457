// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A reference model of the window's rules, written from the rules alone, and a real TForm1
// driven through many sequences of user actions (clicks, keys and an assistive tool's actions
// on the boxes): after every action the two must agree.

#include "form_probe.h"

#include <QApplication>

#include <algorithm>
#include <random>
#include <set>
#include <string>

namespace {

// What the window must show, and how each user action changes it.
struct Model
{
    explicit Model(std::uint64_t seed) : Words(SeededWords(seed)) {}

    std::array<bool, 49> Checked{};
    int Clicks = 0;
    bool Locked() const { return Clicks >= 6; }
    QStringList Picks = QStringList(6, QString());
    QStringList Draw = QStringList(6, QString());
    bool DrawEnabled = false;
    int Setting = 0;
    RandomWords Words;

    void Toggle(int n)
    {
        if (Locked())
            return;
        Checked[static_cast<std::size_t>(n - 1)] ^= true;
        ++Clicks;
    }

    void Submit()
    {
        std::vector<int> picks;
        for (int n = 1; n <= 49 && picks.size() < 6; ++n) {
            if (Checked[static_cast<std::size_t>(n - 1)])
                picks.push_back(n);
        }
        picks.resize(6, 0);
        Picks = InTextOrder(picks);
        DrawEnabled = true;
    }

    void DrawSixNumbers()
    {
        if (!DrawEnabled)
            return;
        // Words at or above the largest multiple of 49 below 2^32 are thrown away.
        const std::uint64_t limit = (std::uint64_t{1} << 32) - (std::uint64_t{1} << 32) % 49;
        std::vector<int> drawn;
        while (drawn.size() < 6) {
            const std::uint32_t word = Words();
            if (word >= limit)
                continue;
            const int candidate = static_cast<int>(word % 49) + 1;
            if (std::find(drawn.begin(), drawn.end(), candidate) == drawn.end())
                drawn.push_back(candidate);
        }
        Draw = InTextOrder(drawn);
    }
};

enum class Act {
    MouseBox,
    IndicatorBox,
    DoubleClickBox,
    SpaceOnBox,
    Submit,
    Draw,
    Setting,
    Tab,
    GridKey,
    AccessibleToggle,
    AccessibleFocus
};

// The keys that move through the grid, and where each goes from box n: a row up or down
// (stopping at the edges), one back or on (across rows, stopping at 1 and 49), to the row's
// ends, and with Ctrl to the grid's ends.
struct GridKey
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char *name;
};
const GridKey GridKeys[] = {
    {Qt::Key_Up, Qt::NoModifier, "Up"},
    {Qt::Key_Down, Qt::NoModifier, "Down"},
    {Qt::Key_Left, Qt::NoModifier, "Left"},
    {Qt::Key_Right, Qt::NoModifier, "Right"},
    {Qt::Key_Home, Qt::NoModifier, "Home"},
    {Qt::Key_End, Qt::NoModifier, "End"},
    {Qt::Key_Home, Qt::ControlModifier, "Ctrl+Home"},
    {Qt::Key_End, Qt::ControlModifier, "Ctrl+End"},
};
int ExpectedBox(int n, int gridKey)
{
    const int row = (n - 1) / 7, column = (n - 1) % 7;
    switch (gridKey) {
    case 0:
        return row == 0 ? n : n - 7;
    case 1:
        return row == 6 ? n : n + 7;
    case 2:
        return std::max(1, n - 1);
    case 3:
        return std::min(49, n + 1);
    case 4:
        return n - column;
    case 5:
        return n - column + 6;
    case 6:
        return 1;
    default:
        return 49;
    }
}

struct Action
{
    Act act;
    int arg = 0;
    QString Describe() const
    {
        static const char *names[] = {
            "mouse box",  "indicator box",     "double click box", "space box",
            "Abschicken", "Zahlen ziehen",     "Einstellung",      "Tab",
            "",           "accessible toggle", "accessible focus"};
        if (act == Act::GridKey)
            return QStringLiteral("%1 on box %2")
                .arg(QLatin1String(GridKeys[arg % 8].name))
                .arg(arg / 8);
        return QString::fromLatin1(names[static_cast<int>(act)]) +
               (act == Act::Submit || act == Act::Draw || act == Act::Tab
                    ? QString()
                    : QStringLiteral(" %1").arg(arg));
    }
};

class Runner
{
  public:
    Runner(TForm1 &form, Model &model) : Form(form), Probe(form), M(model) {}

    void Apply(const Action &a)
    {
        switch (a.act) {
        case Act::MouseBox:
            Probe.ClickBox(a.arg);
            M.Toggle(a.arg);
            break;
        case Act::IndicatorBox:
            Probe.ClickIndicator(a.arg);
            M.Toggle(a.arg);
            break;
        case Act::DoubleClickBox:
            Probe.DoubleClick(Probe.Box(a.arg));
            M.Toggle(a.arg);
            M.Toggle(a.arg);
            break;
        case Act::SpaceOnBox: {
            // Focus goes to the box if it takes focus; space acts on whatever has the focus.
            Probe.Box(a.arg)->setFocus(Qt::OtherFocusReason);
            QWidget *focus = QApplication::focusWidget();
            if (!focus || focus->objectName() == QLatin1String("BitBtn1"))
                return; // space there would close the window; closing has its own tests
            ApplySpaceTo(focus->objectName());
            QTest::keyClick(focus, Qt::Key_Space);
            break;
        }
        case Act::Submit:
            Probe.Click(Probe.Submit());
            M.Submit();
            break;
        case Act::Draw:
            Probe.Click(Probe.Draw());
            M.DrawSixNumbers();
            break;
        case Act::Setting:
            Probe.ClickCaption(Probe.Setting(a.arg));
            M.Setting = a.arg;
            break;
        case Act::Tab:
            if (QWidget *focus = QApplication::focusWidget())
                QTest::keyClick(focus, Qt::Key_Tab);
            break;
        case Act::AccessibleToggle:
            // As a tool that read the actions before the lock asks for one after it.
            Probe.Act(Probe.Box(a.arg), QAccessibleActionInterface::toggleAction());
            M.Toggle(a.arg);
            break;
        case Act::AccessibleFocus:
            Probe.Act(Probe.Box(a.arg), QAccessibleActionInterface::setFocusAction());
            break;
        case Act::GridKey: {
            // The key goes to whatever has the focus: box arg / 8 if it still takes focus.
            const GridKey &k = GridKeys[a.arg % 8];
            Probe.Box(a.arg / 8)->setFocus(Qt::OtherFocusReason);
            QWidget *focus = QApplication::focusWidget();
            if (!focus || focus->inherits("QRadioButton"))
                return; // arrows there choose the other item; the setting has its own action
            const QString name = focus->objectName();
            const bool onBox = name.startsWith(QLatin1String("CheckBox"));
            QTest::keyClick(Form.windowHandle(), k.key, k.modifiers);
            if (onBox) {
                const QString expected =
                    QStringLiteral("CheckBox%1").arg(ExpectedBox(name.mid(8).toInt(), a.arg % 8));
                QWidget *now = QApplication::focusWidget();
                if (!now || now->objectName() != expected)
                    FocusDiff =
                        QStringLiteral("focus on %1, not %2")
                            .arg(now ? now->objectName() : QStringLiteral("nothing"), expected);
            }
            break;
        }
        }
    }

    // Returns what differs between the window and the model, or nothing.
    QString Compare() const
    {
        QStringList diffs;
        auto differ = [&](const QString &what, const auto &window, const auto &model) {
            if (!(window == model))
                diffs << what;
        };
        for (int n = 1; n <= 49; ++n) {
            differ(QStringLiteral("box %1 checked").arg(n), Probe.Box(n)->isChecked(),
                   M.Checked[static_cast<std::size_t>(n - 1)]);
            differ(QStringLiteral("box %1 enabled").arg(n), Probe.Box(n)->isEnabled(), !M.Locked());
        }
        differ(QStringLiteral("clicks"), int(Form.Clicks()), M.Clicks);
        if (Probe.PickRow() != M.Picks)
            diffs << QStringLiteral("picks %1 vs %2")
                         .arg(Probe.PickRow().join(QLatin1Char(',')),
                              M.Picks.join(QLatin1Char(',')));
        if (Probe.DrawRow() != M.Draw)
            diffs << QStringLiteral("draw %1 vs %2")
                         .arg(Probe.DrawRow().join(QLatin1Char(',')),
                              M.Draw.join(QLatin1Char(',')));
        differ(QStringLiteral("Zahlen ziehen enabled"), Probe.Draw()->isEnabled(), M.DrawEnabled);
        differ(QStringLiteral("Einstellung"), Probe.Setting(1)->isChecked(), M.Setting == 1);
        differ(QStringLiteral("Einstellung"), Probe.Setting(0)->isChecked(), M.Setting == 0);
        diffs << Invariants();
        if (!FocusDiff.isEmpty())
            diffs << FocusDiff;
        return diffs.join(QStringLiteral("; "));
    }

  private:
    void ApplySpaceTo(const QString &name)
    {
        if (name.startsWith(QLatin1String("CheckBox")))
            M.Toggle(name.mid(8).toInt());
        else if (name == QLatin1String("Button2"))
            M.Submit();
        else if (name == QLatin1String("Button1"))
            M.DrawSixNumbers();
        else if (name.startsWith(QLatin1String("RadioGroup1Item")))
            M.Setting = name.right(1).toInt();
    }

    // What must hold whatever the model says.
    QStringList Invariants() const
    {
        QStringList broken;
        const int checked = int(Probe.Checked().size());
        if (checked > 6)
            broken << QStringLiteral("%1 boxes checked").arg(checked);
        if (Form.Clicks() >= 6 && Probe.EnabledBoxes() != 0)
            broken << QStringLiteral("an enabled box after the lock");
        const QStringList draw = Probe.DrawRow();
        if (draw != QStringList(6, QString())) {
            std::set<int> distinct;
            for (const QString &t : draw) {
                const int n = t.toInt();
                if (n < 1 || n > 49)
                    broken << QStringLiteral("drawn %1").arg(t);
                distinct.insert(n);
            }
            if (distinct.size() != 6)
                broken << QStringLiteral("a repeated number in the draw");
        }
        for (const QString &t : Probe.PickRow()) {
            if (!t.isEmpty() && (t.toInt() < 0 || t.toInt() > 49))
                broken << QStringLiteral("picked %1").arg(t);
        }
        return broken;
    }

    TForm1 &Form;
    FormProbe Probe;
    Model &M;
    QString FocusDiff; // where a grid key left the focus, when it was not where it belongs
};

// Leaves out painting, which is most of the cost of an action here: this test checks the
// rules, and what the window draws has its own tests (tst_outline_style, the e2e screenshots).
class SkipPainting : public QObject
{
  protected:
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::Paint; }
};

std::uint64_t SeedFromEnvironment(std::uint64_t fallback)
{
    bool ok = false;
    const auto value = qEnvironmentVariable("ZARNO_MODEL_SEED").toULongLong(&ok);
    return ok ? value : fallback;
}

} // namespace

class ModelTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { qApp->installEventFilter(&NoPainting); }

    void randomSequencesAgreeWithTheModel()
    {
        const std::uint64_t seed = SeedFromEnvironment(20261216);
        const int sequences = qEnvironmentVariableIntValue("ZARNO_MODEL_SEQUENCES") > 0
                                  ? qEnvironmentVariableIntValue("ZARNO_MODEL_SEQUENCES")
                                  : 10000;
        std::mt19937_64 random(seed);
        auto below = [&](int n) {
            return static_cast<int>(random() % static_cast<std::uint64_t>(n));
        };
        long actions = 0, locks = 0, draws = 0;
        for (int s = 0; s < sequences; ++s) {
            const std::uint64_t formSeed = random();
            TForm1 form(TestWords(formSeed));
            Model model(formSeed);
            SHOW_FORM(form);
            Runner runner(form, model);
            QStringList done;
            const int length = 1 + below(20);
            for (int i = 0; i < length; ++i) {
                // Boxes most often, so that many sequences reach the lock and go past it.
                const int kind = below(26);
                Action a{Act::Tab};
                if (kind < 6)
                    a = {Act::MouseBox, 1 + below(49)};
                else if (kind < 8)
                    a = {Act::IndicatorBox, 1 + below(49)};
                else if (kind < 9)
                    a = {Act::DoubleClickBox, 1 + below(49)};
                else if (kind < 12)
                    a = {Act::SpaceOnBox, 1 + below(49)};
                else if (kind < 14)
                    a = {Act::Submit};
                else if (kind < 17)
                    a = {Act::Draw};
                else if (kind < 18)
                    a = {Act::Setting, below(2)};
                else if (kind >= 20 && kind < 23)
                    a = {Act::GridKey, 8 * (1 + below(49)) + below(8)};
                else if (kind >= 23)
                    a = {kind < 25 ? Act::AccessibleToggle : Act::AccessibleFocus, 1 + below(49)};
                runner.Apply(a);
                done << a.Describe();
                ++actions;
                draws += a.act == Act::Draw && model.DrawEnabled;
                const QString diff = runner.Compare();
                if (!diff.isEmpty()) {
                    QFAIL(qPrintable(QStringLiteral("seed %1, sequence %2: after [%3]: %4 "
                                                    "(replay with ZARNO_MODEL_SEED=%1)")
                                         .arg(seed)
                                         .arg(s)
                                         .arg(done.join(QStringLiteral(", ")), diff)));
                }
            }
            locks += model.Locked();
        }
        qInfo("seed %llu: %d sequences, %ld actions, %ld locked, %ld draws",
              static_cast<unsigned long long>(seed), sequences, actions, locks, draws);
        QVERIFY(locks > sequences / 10); // the lock and what follows it were exercised
    }

    // Every sequence of up to seven clicks over three boxes, then a submission.
    void everyShortClickSequenceAgrees()
    {
        const int boxes[] = {1, 25, 49};
        int sequences = 0;
        for (int length = 0; length <= 7; ++length) {
            int combinations = 1;
            for (int i = 0; i < length; ++i)
                combinations *= 3;
            for (int code = 0; code < combinations; ++code) {
                TForm1 form(TestWords(1));
                Model model(1);
                SHOW_FORM(form);
                Runner runner(form, model);
                QStringList done;
                int rest = code;
                for (int i = 0; i <= length; ++i) {
                    Action a{Act::Submit};
                    if (i < length) {
                        a = {Act::MouseBox, boxes[rest % 3]};
                        rest /= 3;
                    }
                    runner.Apply(a);
                    done << a.Describe();
                    const QString diff = runner.Compare();
                    if (!diff.isEmpty())
                        QFAIL(qPrintable(done.join(QStringLiteral(", ")) + QStringLiteral(": ") +
                                         diff));
                }
                ++sequences;
            }
        }
        QCOMPARE(sequences, 1 + 3 + 9 + 27 + 81 + 243 + 729 + 2187);
    }

  private:
    SkipPainting NoPainting;
};

QTEST_MAIN(ModelTest)
#include "tst_model.moc"
