#pragma once
// Text wrapped into lines (an invoice's pages) may hold a "word" of many thousand characters: a
// pasted code, a run of one letter. The layout engine breaks such a word character by
// character, in time that grows with the square of its length; given a break opportunity every
// few dozen characters, the time grows with the length alone.

#include <cstddef>
#include <string>
#include <string_view>

namespace mirevast::base {

// Characters in a row without white space before a break opportunity is offered; real words,
// codes and addresses stay whole.
inline constexpr std::size_t kLongRun = 64;

// The text with a zero-width space after every kLongRun characters of a run without white
// space (never before a combining mark, a joiner or a variation selector); else unchanged.
std::string with_breaks_in_long_words(std::string_view text);

}  // namespace mirevast::base
