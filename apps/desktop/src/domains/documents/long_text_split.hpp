#pragma once
// Cutting a text that is too long for one passage into pieces that still read well: after a
// sentence where possible, else at white space, else hard at the limit.

#include <cstddef>
#include <string_view>
#include <vector>

namespace mirevast::documents {

// The most characters one passage holds.
inline constexpr std::size_t kPassageLimit = 1200;

// Pieces of at most kPassageLimit characters, views into `text`. A text within the limit is
// the one piece, untouched; longer pieces are trimmed and empty ones dropped, and put together
// untrimmed they give back the text.
std::vector<std::string_view> split_long_text(std::string_view text);

}  // namespace mirevast::documents
