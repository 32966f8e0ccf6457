// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/number_list.h"

#include <algorithm>

bool TextLess(const std::string &a, const std::string &b)
{
    // Byte-wise comparison: for the digits 0 to 9 that is the order '0' < … < '9',
    // with a prefix before every longer text that starts with it.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

void NumberList::Add(const std::string &text)
{
    Entries.insert(std::upper_bound(Entries.begin(), Entries.end(), text, TextLess), text);
}

std::string NumberList::Get(std::size_t index) const
{
    return index < Entries.size() ? Entries[index] : std::string();
}
