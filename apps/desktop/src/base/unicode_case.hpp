#pragma once
// Full Unicode case mapping (ICU, root locale): lower case one character at a time, where a
// character may map to more than one, as the capital I with a dot above does; upper case of a
// whole text.

#include <cstddef>
#include <string>
#include <string_view>

namespace mirevast::base {

struct LowerMapping {
  static constexpr std::size_t kCapacity = 4;
  char32_t chars[kCapacity] = {};
  std::size_t size = 0;
};

LowerMapping lower_mapping(char32_t c);

// The text with every character replaced by its full lower-case mapping; bytes that are not
// valid UTF-8 are kept as they are.
std::string to_lower(std::string_view text);

// The text upper-cased as a whole (ICU, root locale): "ß" becomes "SS". Not valid UTF-8: the
// bytes as they are.
std::string to_upper(std::string_view text);

// Only A to Z lowered, every other byte kept: where a capital umlaut must stay as it is.
std::string ascii_lower(std::string_view text);
// Only a to z raised: symbols compared in ASCII capitals.
std::string ascii_upper(std::string_view text);

}  // namespace mirevast::base
