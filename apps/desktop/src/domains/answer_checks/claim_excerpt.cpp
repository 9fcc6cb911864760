/*
 * Finds the needle in the content, widens the spot to whole characters on both sides and returns
 * that stretch as a single line. The search falls back from a plain match to a digit match that
 * skips separators, then to position 0, so there is a usable position in every case.
 */
#include "domains/answer_checks/claim_excerpt.hpp"

#include <algorithm>

#include "base/text_match.hpp"
#include "base/unicode_space.hpp"
#include "base/utf8.hpp"
#include "domains/answer_checks/ascii_digit.hpp"

namespace mirevast::answer_checks {

namespace {

constexpr std::size_t kCharsBefore = 61;
constexpr std::size_t kCharsAfter = 120;

// Whether the digits of `needle` follow one another from `pos`, with points and commas of the
// content in between passed over.
bool digits_match_at(std::string_view content, std::size_t pos, std::string_view needle) {
  std::size_t at = pos;
  for (char wanted : needle) {
    while (at < content.size() && (content[at] == '.' || content[at] == ',')) {
      ++at;
    }
    if (at >= content.size() || content[at] != wanted) {
      return false;
    }
    ++at;
  }
  return true;
}

std::size_t needle_position(std::string_view content, std::string_view needle) {
  if (auto found = base::find_ignore_case(content, needle)) {
    return found->pos;
  }
  // all_of holds for an empty needle too, and digits_match_at would accept that at the first
  // digit, so it is ruled out separately.
  if (needle.empty() || !std::ranges::all_of(needle, is_ascii_digit)) {
    return 0;
  }
  for (std::size_t pos = 0; pos < content.size(); ++pos) {
    // Starting on a digit keeps the position on the number: digits_match_at skips leading points
    // and would otherwise match from the point before it.
    if (is_ascii_digit(content[pos]) && digits_match_at(content, pos, needle)) {
      return pos;
    }
  }
  return 0;
}

// The boundary `chars` characters before `pos`, or the start.
std::size_t chars_back(std::string_view text, std::size_t pos, std::size_t chars) {
  for (std::size_t seen = 0; seen < chars && pos > 0; ++seen) {
    // Steps over the continuation bytes of a character, so "ü" counts as one step and the excerpt
    // does not begin inside it.
    do {
      --pos;
    } while (pos > 0 && !base::is_char_boundary(text, pos));
  }
  return pos;
}

}  // namespace

std::string excerpt_around(std::string_view content, std::string_view needle) {
  std::size_t pos = needle_position(content, needle);
  std::size_t start = chars_back(content, pos, kCharsBefore);
  // Counted from the needle's start, so the needle itself uses up part of the 120.
  std::size_t end = pos + base::utf8_prefix(content.substr(pos), kCharsAfter).size();
  std::string excerpt(base::trim_white_space(content.substr(start, end - start)));
  std::ranges::replace_if(
      excerpt, [](char c) { return c == '\n' || c == '\r'; }, ' ');
  return excerpt;
}

}  // namespace mirevast::answer_checks
