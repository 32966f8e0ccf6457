// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/numbers.h"

#include <QtGlobal>

#include <cstdint>
#include <utility>
#include <vector>

// The generators that tests hand to the draw. A draw that keeps asking for words (a faulty
// range, a draw where none may be made) would otherwise spin or print without end, so a
// generator asked for more than its share stops the test process at once, with one message.

/// Hands out the given words in turn, counting them in *taken when given.
inline RandomWords ScriptedWords(std::vector<std::uint32_t> words, std::size_t *taken = nullptr)
{
    return [words = std::move(words), taken, next = std::size_t{0}]() mutable -> std::uint32_t {
        if (next >= words.size())
            qFatal("the scripted generator ran out of its %zu words", words.size());
        if (taken)
            *taken = next + 1;
        return words[next++];
    };
}

/// The seeded generator, giving at most limit words: far more than the draws of any test
/// take (a draw takes about 6.3 words), far fewer than a draw that never ends.
inline RandomWords TestWords(std::uint64_t seed, std::size_t limit = std::size_t{1} << 20)
{
    return [words = SeededWords(seed), limit, taken = std::size_t{0}]() mutable {
        if (taken++ == limit)
            qFatal("the seeded generator gave %zu words: a draw does not end", limit);
        return words();
    };
}
