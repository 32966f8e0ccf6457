// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The draw tested as a number game's draw is tested: a million draws from a fixed seed,
// through the generator and draw that the button uses, must be uniform in the numbers,
// in the pairs, in each position of the draw order, and independent from draw to draw.

#include "gui/zarno.h"
#include "scripted_words.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <array>
#include <chrono>
#include <cmath>

namespace {

constexpr int Draws = 1000000;
constexpr std::uint64_t Seed = 49062026;
constexpr double Level = 0.01; // each test passes at the 99 % level

// The regularised upper incomplete gamma function Q(a, x), by its series below a + 1 and
// its continued fraction above.
double UpperGamma(double a, double x)
{
    if (x <= 0)
        return 1.0;
    const double front = std::exp(-x + a * std::log(x) - std::lgamma(a));
    if (x < a + 1) {
        double term = 1.0 / a, sum = term;
        for (int n = 1; n < 10000 && std::fabs(term) > std::fabs(sum) * 1e-15; ++n) {
            term *= x / (a + n);
            sum += term;
        }
        return 1.0 - sum * front;
    }
    const double tiny = 1e-300;
    double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (int i = 1; i < 10000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        d = std::fabs(d) < tiny ? tiny : d;
        c = b + an / c;
        c = std::fabs(c) < tiny ? tiny : c;
        d = 1 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1) < 1e-15)
            break;
    }
    return h * front;
}

// P(χ² with df degrees of freedom ≥ x).
double ChiSquareP(double x, int df)
{
    return UpperGamma(df / 2.0, x / 2.0);
}

double Choose(int n, int k)
{
    double r = 1;
    for (int i = 1; i <= k; ++i)
        r = r * (n - k + i) / i;
    return r;
}

struct Tally
{
    std::array<long, 50> numbers{};
    std::array<std::array<long, 50>, 50> pairs{};
    std::array<std::array<long, 50>, 6> positions{};
    std::array<long, 7> overlaps{};
};

const Tally &DrawMany()
{
    static const Tally tally = [] {
        Tally t;
        const RandomWords words = TestWords(Seed, 20 * Draws);
        std::array<bool, 50> previous{};
        for (int d = 0; d < Draws; ++d) {
            const auto drawn = DrawSix(words);
            std::array<bool, 50> now{};
            int overlap = 0;
            for (int k = 0; k < 6; ++k) {
                const int n = drawn[static_cast<std::size_t>(k)];
                now[static_cast<std::size_t>(n)] = true;
                overlap += previous[static_cast<std::size_t>(n)];
                ++t.numbers[static_cast<std::size_t>(n)];
                ++t.positions[static_cast<std::size_t>(k)][static_cast<std::size_t>(n)];
                for (int j = 0; j < k; ++j) {
                    const int m = drawn[static_cast<std::size_t>(j)];
                    ++t.pairs[static_cast<std::size_t>(std::min(n, m))]
                             [static_cast<std::size_t>(std::max(n, m))];
                }
            }
            if (d > 0)
                ++t.overlaps[static_cast<std::size_t>(overlap)];
            previous = now;
        }
        return t;
    }();
    return tally;
}

// Pearson's X² over the 49 numbers of draws. Six numbers drawn without replacement make the
// counts negatively correlated: X² · 48/43 is χ² with 48 degrees of freedom
// (Genest, Lockhart and Stephens, "χ² and the Lottery", The Statistician 51, 2002).
bool NumbersAreUniform(const std::array<long, 50> &numbers, long draws, const char *what)
{
    const double expected = 6.0 * draws / 49;
    double x2 = 0;
    for (int n = 1; n <= 49; ++n)
        x2 += std::pow(numbers[static_cast<std::size_t>(n)] - expected, 2) / expected;
    const double corrected = x2 * 48 / 43;
    const double p = ChiSquareP(corrected, 48);
    qInfo("%s: X² = %.2f, X²·48/43 = %.2f, df 48, p = %.4f", what, x2, corrected, p);
    return p > Level;
}

} // namespace

class DrawStatsTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { DrawMany(); }

    void numbersAreUniform() { QVERIFY(NumbersAreUniform(DrawMany().numbers, Draws, "numbers")); }

    // The same for the window's own generator, seeded from its clock (set here, so that the
    // run repeats), as the numbers shown after each press of "Zahlen ziehen".
    void windowDrawsAreUniform()
    {
        constexpr long WindowDraws = 200000;
        TForm1 form(Clock([] { return std::chrono::nanoseconds(1797400000123456789); }));
        auto *submit = form.findChild<QPushButton *>(QStringLiteral("Button2"));
        auto *draw = form.findChild<QPushButton *>(QStringLiteral("Button1"));
        QVERIFY(submit && draw);
        submit->click();
        std::array<QLineEdit *, 6> row{};
        for (int i = 0; i < 6; ++i) {
            row[static_cast<std::size_t>(i)] =
                form.findChild<QLineEdit *>(QStringLiteral("Edit%1").arg(i + 1));
            QVERIFY(row[static_cast<std::size_t>(i)]);
        }
        std::array<long, 50> numbers{};
        for (long d = 0; d < WindowDraws; ++d) {
            draw->click();
            for (const QLineEdit *field : row)
                ++numbers[static_cast<std::size_t>(field->text().toInt())];
        }
        QCOMPARE(numbers[0], 0L);
        QVERIFY(NumbersAreUniform(numbers, WindowDraws, "window's numbers"));
    }

    // The 1,176 pair counts. Their covariance splits (Johnson scheme J(49, 2)) into a part of
    // 48 dimensions, which only repeats the number counts, and one of 1,127 dimensions with
    // variance p2 − 2·p3 + p4 per draw (pk: the chance that k given numbers are all drawn).
    // Taking out each number's share leaves that second part: χ² with 1,127 degrees of freedom.
    void pairsAreUniform()
    {
        const auto &pairs = DrawMany().pairs;
        const double total = Draws * 15.0;
        std::array<double, 50> rows{};
        double pearson = 0;
        const double expected = total / 1176;
        for (int i = 1; i <= 49; ++i) {
            for (int j = i + 1; j <= 49; ++j) {
                const double o = pairs[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
                rows[static_cast<std::size_t>(i)] += o;
                rows[static_cast<std::size_t>(j)] += o;
                pearson += (o - expected) * (o - expected) / expected;
            }
        }
        std::array<double, 50> share{};
        for (int i = 1; i <= 49; ++i)
            share[static_cast<std::size_t>(i)] =
                (rows[static_cast<std::size_t>(i)] - total / 48) / 47;
        double residual = 0;
        for (int i = 1; i <= 49; ++i) {
            for (int j = i + 1; j <= 49; ++j) {
                const double r = pairs[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] -
                                 share[static_cast<std::size_t>(i)] -
                                 share[static_cast<std::size_t>(j)];
                residual += r * r;
            }
        }
        const double all = Choose(49, 6);
        const double p2 = Choose(47, 4) / all, p3 = Choose(46, 3) / all, p4 = Choose(45, 2) / all;
        const double statistic = residual / (Draws * (p2 - 2 * p3 + p4));
        const double p = ChiSquareP(statistic, 1127);
        qInfo("pairs: Pearson X² = %.1f over 1176 pairs; beyond the numbers: %.1f, df 1127, "
              "p = %.4f",
              pearson, statistic, p);
        QVERIFY(p > Level);
    }

    // The number in each slot of the draw order is uniform over 1 … 49 (Bonferroni over six).
    void eachPositionIsUniform()
    {
        const double expected = double(Draws) / 49;
        for (int k = 0; k < 6; ++k) {
            double x2 = 0;
            for (int n = 1; n <= 49; ++n) {
                x2 += std::pow(DrawMany().positions[static_cast<std::size_t>(k)]
                                                   [static_cast<std::size_t>(n)] -
                                   expected,
                               2) /
                      expected;
            }
            const double p = ChiSquareP(x2, 48);
            qInfo("position %d: X² = %.2f, df 48, p = %.4f", k + 1, x2, p);
            QVERIFY2(p > Level / 6, qPrintable(QStringLiteral("position %1").arg(k + 1)));
        }
    }

    // How many numbers a draw shares with the one before follows the hypergeometric law.
    void consecutiveDrawsAreIndependent()
    {
        const auto &overlaps = DrawMany().overlaps;
        const double pairsOfDraws = Draws - 1;
        double x2 = 0, mean = 0;
        double observedTail = 0, expectedTail = 0;
        for (int k = 0; k <= 6; ++k) {
            const double expected = pairsOfDraws * Choose(6, k) * Choose(43, 6 - k) / Choose(49, 6);
            mean += k * double(overlaps[static_cast<std::size_t>(k)]) / pairsOfDraws;
            if (k < 4) {
                x2 += std::pow(overlaps[static_cast<std::size_t>(k)] - expected, 2) / expected;
            } else { // four or more shared numbers are rare: one bin
                observedTail += overlaps[static_cast<std::size_t>(k)];
                expectedTail += expected;
            }
        }
        x2 += std::pow(observedTail - expectedTail, 2) / expectedTail;
        const double p = ChiSquareP(x2, 4);
        qInfo("overlap of consecutive draws: mean %.5f (36/49 = %.5f), X² = %.2f, df 4, p = %.4f",
              mean, 36.0 / 49, x2, p);
        QVERIFY(p > Level);
    }

    // The χ² tail itself, against known values.
    void chiSquareTailIsRight()
    {
        QVERIFY(std::fabs(ChiSquareP(3.841459, 1) - 0.05) < 1e-6);
        QVERIFY(std::fabs(ChiSquareP(73.6826, 48) - 0.01) < 1e-4);
        QVERIFY(std::fabs(ChiSquareP(48, 48) - 0.4734) < 1e-3);
        QVERIFY(std::fabs(ChiSquareP(13.2767, 4) - 0.01) < 1e-5);
    }
};

QTEST_MAIN(DrawStatsTest)
#include "tst_draw_stats.moc"
