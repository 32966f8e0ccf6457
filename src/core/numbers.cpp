// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/numbers.h"

#include <chrono>
#include <random>

// Gathers ticked numbers into a row and draws six distinct ones from a stream of 32-bit words.
// DrawSix takes each candidate from RandomIndex, which pulls words until WordToIndex accepts one.
// The stream's state lives in the generator that SeededWords returns, so successive draws continue
// it.
Picks CollectPicks(const std::array<bool, HighestNumber> &checked)
{
    Picks slots{};
    std::size_t fill = 0;
    for (int n = 1; n <= HighestNumber && fill < slots.size(); ++n) {
        if (checked[static_cast<std::size_t>(n - 1)])
            slots[fill++] = static_cast<std::uint8_t>(n);
    }
    return slots;
}

int RandomIndex(const RandomWords &words, int n)
{
    for (;;) {
        // For n = 49, the top 39 words, from 4294967257 up, give nothing and cost another pass.
        if (const auto index = WordToIndex(words(), n))
            return *index;
    }
}

std::array<int, NumbersPerRow> DrawSix(const RandomWords &words)
{
    // Indexed by the number itself; index 0 stays unused.
    std::array<bool, HighestNumber + 1> drawn{};
    std::array<int, NumbersPerRow> slots{};
    for (int &slot : slots) {
        int candidate = 0;
        do {
            candidate = RandomIndex(words, HighestNumber) + 1;
        } while (drawn[static_cast<std::size_t>(candidate)]);
        drawn[static_cast<std::size_t>(candidate)] = true;
        slot = candidate;
    }
    return slots;
}

RandomWords SeededWords(std::uint64_t seed)
{
    // Both halves go in, so seeds differing only above bit 31 still give different seed sequences.
    std::seed_seq sequence{static_cast<std::uint32_t>(seed),
                           static_cast<std::uint32_t>(seed >> 32)};
    // The engine is held by value: a copy of the returned function repeats the words from that
    // point, hence the passing by reference.
    return [engine = std::mt19937(sequence)]() mutable -> std::uint32_t { return engine(); };
}

std::chrono::nanoseconds SystemTime()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
}

RandomWords ClockSeededWords(const Clock &now)
{
    return SeededWords(static_cast<std::uint64_t>(now().count()));
}
