// SPDX-FileCopyrightText: 2026 The Zarno developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string>
#include <vector>

/// Number texts kept in text order: character by character, so "10" comes before "9".
/// Stands in for a sorted list box that nobody sees; it only orders a row of six.
class NumberList
{
  public:
    /// Removes every entry.
    void Clear() { Entries.clear(); }

    /// Inserts text at its place in text order; equal texts are kept as separate entries.
    void Add(const std::string &text);

    /// The entry at the 0-based position index, or an empty text past the end.
    std::string Get(std::size_t index) const;

    /// How many entries the list holds.
    std::size_t Count() const { return Entries.size(); }

  private:
    std::vector<std::string> Entries;
};

/// True when a comes before b in text order.
bool TextLess(const std::string &a, const std::string &b);
