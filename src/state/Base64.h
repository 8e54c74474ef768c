#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding), as used for values kept in the preference store.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmorin {

std::string Base64Encode(std::span<const std::uint8_t> bytes);

/// Strict decoding: the length must be a multiple of 4, only the alphabet may appear, and '=' only
/// as one or two final padding characters. Anything else gives nullopt.
std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text);

}  // namespace velmorin
