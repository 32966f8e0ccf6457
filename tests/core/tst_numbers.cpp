// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The plain number logic: collecting picks, the unbiased mapping and the draw.

#include "core/numbers.h"
#include "scripted_words.h"

#include <QTest>

#include <algorithm>
#include <set>
#include <vector>

namespace {

// The smallest 32-bit word that the mapping to 0 … 48 must reject.
constexpr std::uint64_t FirstRejected32 = (std::uint64_t{1} << 32) / 49 * 49;

// Builds the box flags for the given numbers. Number n sits at index n - 1, so each must lie in 1
// … HighestNumber; a 0 would wrap to a huge index.
std::array<bool, HighestNumber> Checked(std::initializer_list<int> numbers)
{
    std::array<bool, HighestNumber> flags{};
    for (int n : numbers)
        flags[static_cast<std::size_t>(n - 1)] = true;
    return flags;
}

} // namespace

using PickList = QList<int>;

class NumbersTest : public QObject
{
    Q_OBJECT

  private slots:
    void collectsPicksAscendingThenZeros_data()
    {
        QTest::addColumn<PickList>("checked");
        QTest::addColumn<PickList>("expected");
        QTest::newRow("six") << PickList{44, 3, 35, 11, 27, 19} << PickList{3, 11, 19, 27, 35, 44};
        QTest::newRow("three") << PickList{23, 5, 17} << PickList{5, 17, 23, 0, 0, 0};
        QTest::newRow("none") << PickList{} << PickList{0, 0, 0, 0, 0, 0};
        // The lowest and highest numbers use the first and last flags, indices 0 and 48.
        QTest::newRow("ends") << PickList{49, 1} << PickList{1, 49, 0, 0, 0, 0};
        // The window never lets a seventh box be checked; if one were, only six slots exist.
        QTest::newRow("seven") << PickList{7, 6, 5, 4, 3, 2, 1} << PickList{1, 2, 3, 4, 5, 6};
    }
    void collectsPicksAscendingThenZeros()
    {
        QFETCH(PickList, checked);
        QFETCH(PickList, expected);
        std::array<bool, HighestNumber> flags{};
        for (int n : checked)
            flags[static_cast<std::size_t>(n - 1)] = true;
        const Picks picks = CollectPicks(flags);
        QCOMPARE(PickList(picks.begin(), picks.end()), expected);
    }

    void collectingAllBoxesStaysInSixSlots()
    {
        std::array<bool, HighestNumber> all{};
        all.fill(true);
        const Picks picks = CollectPicks(all);
        QCOMPARE(PickList(picks.begin(), picks.end()), (PickList{1, 2, 3, 4, 5, 6}));
        // With only 48 and 49 checked, slot 1 must hold 49, which shows that the scan reaches the
        // last box.
        QCOMPARE(CollectPicks(Checked({48, 49}))[1], std::uint8_t{49});
    }

    // Walks every word of small widths: each result must come from equally many words,
    // and fewer than n words may be thrown away.
    void mappingHasNoModuloBias_data()
    {
        QTest::addColumn<int>("bits");
        QTest::addColumn<int>("n");
        // The sizes cover both extremes: 2 divides 256 evenly, so no word is rejected, while 255
        // leaves one word over.
        for (int n : {2, 6, 7, 48, 49, 50, 255})
            QTest::addRow("8 bits, n=%d", n) << 8 << n;
        for (int n : {49, 1000, 65535})
            QTest::addRow("16 bits, n=%d", n) << 16 << n;
    }
    // Counts how often each index comes up over all words of the width. For 8 bits and n = 49, 256
    // = 5 * 49 + 11, so each index must be hit 5 times and 11 words rejected.
    void mappingHasNoModuloBias()
    {
        QFETCH(int, bits);
        QFETCH(int, n);
        std::vector<long> hits(static_cast<std::size_t>(n), 0);
        long rejected = 0;
        const long range = 1L << bits;
        for (long w = 0; w < range; ++w) {
            // The cast sets the word's type, and with it the width that WordToIndex works on.
            const auto index = bits == 8 ? WordToIndex(static_cast<std::uint8_t>(w), n)
                                         : WordToIndex(static_cast<std::uint16_t>(w), n);
            if (index) {
                QVERIFY(*index >= 0 && *index < n);
                ++hits[static_cast<std::size_t>(*index)];
            } else {
                ++rejected;
            }
        }
        // When the smallest and the largest count both equal range / n, every index was hit
        // equally often.
        QCOMPARE(*std::min_element(hits.begin(), hits.end()), range / n);
        QCOMPARE(*std::max_element(hits.begin(), hits.end()), range / n);
        QCOMPARE(rejected, range % n);
    }

    // All 32-bit words are too many to walk, so this checks the edges. 2^32 = 87652393 * 49 + 39,
    // so the last 39 words, from 4294967257 on, are rejected and the word just before them still
    // maps to 48.
    void mappingRejectsOnlyTheTailOf32BitWords()
    {
        QCOMPARE(WordToIndex(std::uint32_t{0}, 49), std::optional<int>(0));
        QCOMPARE(WordToIndex(std::uint32_t{48}, 49), std::optional<int>(48));
        QCOMPARE(WordToIndex(std::uint32_t{49}, 49), std::optional<int>(0));
        QCOMPARE(WordToIndex(static_cast<std::uint32_t>(FirstRejected32 - 1), 49),
                 std::optional<int>(48));
        QVERIFY(!WordToIndex(static_cast<std::uint32_t>(FirstRejected32), 49));
        QVERIFY(!WordToIndex(std::uint32_t{0xFFFFFFFF}, 49));
    }

    // The first two words lie in the rejected tail and are skipped; the third, 50, gives 50 % 49 =
    // 1. The count of three shows that no word beyond the accepted one was used.
    void randomIndexDrawsAgainForATailWord()
    {
        std::size_t taken = 0;
        const RandomWords words =
            ScriptedWords({0xFFFFFFFF, static_cast<std::uint32_t>(FirstRejected32), 50}, &taken);
        QCOMPARE(RandomIndex(words, 49), 1);
        QCOMPARE(taken, std::size_t{3});
    }

    // Each word gives an index from 0, and the number drawn is that index plus 1: 41 becomes 42.
    // The result is not sorted.
    void drawKeepsDrawOrder()
    {
        const auto drawn = DrawSix(ScriptedWords({41, 6, 14, 32, 1, 27}));
        QCOMPARE(PickList(drawn.begin(), drawn.end()), (PickList{42, 7, 15, 33, 2, 28}));
    }

    // A taken number is drawn again for the same slot until a free one comes up.
    void drawRedrawsATakenNumberForTheSameSlot()
    {
        std::size_t taken = 0;
        // Word 0 draws 1; then 0, 49 and 98 all map to index 0 again and are passed over. 48 draws
        // 49, 1 draws 2, the second 1 is passed over, and 47, 2 and 3 draw 48, 3 and 4: ten words
        // for six slots.
        const auto drawn = DrawSix(ScriptedWords({0, 0, 49, 98, 48, 1, 1, 47, 2, 3}, &taken));
        QCOMPARE(PickList(drawn.begin(), drawn.end()), (PickList{1, 49, 2, 48, 3, 4}));
        QCOMPARE(taken, std::size_t{10});
    }

    void drawsAreDistinctAndInRange()
    {
        const RandomWords words = TestWords(20261216);
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            const auto drawn = DrawSix(words);
            // A set drops duplicates, so a size of six proves that the numbers differ; it is also
            // sorted, so its two ends are the lowest and highest number.
            const std::set<int> distinct(drawn.begin(), drawn.end());
            QCOMPARE(distinct.size(), std::size_t{6});
            QVERIFY(*distinct.begin() >= 1 && *distinct.rbegin() <= 49);
            seen.insert(drawn.begin(), drawn.end());
        }
        QCOMPARE(seen.size(), std::size_t{49}); // 1 and 49 are drawn too
    }

    void seedsRepeatAndDiffer()
    {
        // Each call below gets a newly built generator, so both sides of a comparison start at the
        // beginning of their sequence.
        auto firstWords = [](const RandomWords &words) {
            std::vector<std::uint32_t> taken(4);
            std::generate(taken.begin(), taken.end(), words);
            return taken;
        };
        QCOMPARE(firstWords(SeededWords(7)), firstWords(SeededWords(7)));
        QVERIFY(firstWords(SeededWords(7)) != firstWords(SeededWords(8)));
    }

    // Two generators seeded a moment apart, well within one second, must not agree.
    void clockSeedsDifferWithinASecond()
    {
        // The pause comes between the two constructions, because the seed is expected to be read
        // from the clock there, not at the first word.
        const RandomWords a = ClockSeededWords();
        QTest::qSleep(1);
        const RandomWords b = ClockSeededWords();
        // Three words are compared, since a single one could match by chance even with different
        // seeds.
        QVERIFY(std::make_tuple(a(), a(), a()) != std::make_tuple(b(), b(), b()));
    }
};

QTEST_GUILESS_MAIN(NumbersTest)
#include "tst_numbers.moc"
