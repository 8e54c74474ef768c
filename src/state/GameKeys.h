#pragma once
// The table of the game's preference keys: what a damaged store may hand over to a fresh one.
#include <string_view>

namespace velmorin {

/// Whether `key` is one of the keys the game reads or writes (fixed names, the outfit video counters
/// "ItemPurchasebyvideo<n>", and the names the scenes give their counters and shop items).
bool IsGameKey(std::string_view key);

}  // namespace velmorin
