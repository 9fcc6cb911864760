#pragma once
// Phrase matching under Unicode lower-casing, with positions and lengths counted in the given
// text. Lower-casing a copy first is not safe: one character may lower-case to two, so
// positions found in the copy would not fit the original and could split a character.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mirevast::base {

struct CaseMatch {
  bool matched = false;
  std::size_t length = 0;  // bytes of the text the match covers
};

// Whether the lower-case `needle` matches `text` at byte `pos`. `pos` must be a character
// boundary (0 and the text's length included); any other position gives no match.
CaseMatch match_ignore_case_at(std::string_view text, std::size_t pos, std::string_view needle);

struct CaseFind {
  std::size_t pos = 0;
  std::size_t length = 0;  // bytes of the text the match covers
};

// The first match at a character boundary at or after byte `from`; an empty needle matches
// at `from`.
std::optional<CaseFind> find_ignore_case(std::string_view text, std::string_view needle,
                                         std::size_t from = 0);

// An empty needle is always contained.
bool contains_ignore_case(std::string_view text, std::string_view needle);

// The text with every non-overlapping match cut out, left to right.
std::string remove_ignore_case(std::string_view text, std::string_view needle);

}  // namespace mirevast::base
