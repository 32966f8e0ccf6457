// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>

/// The numbers of the game run from 1 to HighestNumber; a row holds NumbersPerRow of them.
constexpr int HighestNumber = 49;
constexpr int NumbersPerRow = 6;

/// The six slots of a submission: the checked numbers in ascending order, then 0 for each
/// slot that no checked box filled.
using Picks = std::array<std::uint8_t, NumbersPerRow>;

/// Collects the picks from the checked flags of the numbers 1 … HighestNumber (index n − 1).
/// Only six slots exist: numbers checked beyond the sixth are left out.
Picks CollectPicks(const std::array<bool, HighestNumber> &checked);

/// A source of uniformly distributed 32-bit words (a seeded pseudo-random generator).
using RandomWords = std::function<std::uint32_t()>;

/// Maps a word to 0 … n − 1 when it lies below the largest multiple of n in the word's range.
/// Words above that would favour the low results (modulo bias), so they map to nothing and
/// the caller draws again. Generic in the word type so that a test can walk a whole range.
template <typename Word> constexpr std::optional<int> WordToIndex(Word word, int n)
{
    static_assert(std::numeric_limits<Word>::is_integer && !std::numeric_limits<Word>::is_signed);
    constexpr std::uint64_t range = std::uint64_t{std::numeric_limits<Word>::max()} + 1;
    const std::uint64_t limit = range - range % static_cast<std::uint64_t>(n);
    if (word >= limit)
        return std::nullopt;
    return static_cast<int>(word % static_cast<std::uint64_t>(n));
}

/// A number from 0 to n − 1, uniformly: takes words until one maps without bias.
int RandomIndex(const RandomWords &words, int n);

/// Six distinct numbers from 1 to HighestNumber, in the order they were drawn.
/// A number already drawn is drawn again for the same slot, as often as it takes.
std::array<int, NumbersPerRow> DrawSix(const RandomWords &words);

/// A pseudo-random generator started from seed: the same seed gives the same words.
RandomWords SeededWords(std::uint64_t seed);

/// A source of the current time, as the time since the epoch.
using Clock = std::function<std::chrono::nanoseconds()>;

/// The system clock at its full resolution.
std::chrono::nanoseconds SystemTime();

/// A pseudo-random generator seeded once, from one reading of now, at the clock's full
/// resolution, so that two starts within the same second draw different sequences.
RandomWords ClockSeededWords(const Clock &now = SystemTime);
