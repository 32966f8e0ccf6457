#pragma once

#include "numbers.h"

#include <QTest>

#include <cstdint>
#include <utility>
#include <vector>

/// A generator that hands out the given words in turn, counting them in *taken when given;
/// asking for more than there are fails the test.
inline RandomWords ScriptedWords(std::vector<std::uint32_t> words, std::size_t *taken = nullptr)
{
    return [words = std::move(words), taken, next = std::size_t{0}]() mutable -> std::uint32_t {
        if (next >= words.size()) {
            QTest::qFail("the scripted generator ran out of words", __FILE__, __LINE__);
            return 0;
        }
        if (taken)
            *taken = next + 1;
        return words[next++];
    };
}
