#pragma once
// A question in the user's words as the terms the passage index is searched with, and those
// terms as one full-text MATCH expression. Question words and request fillers are not terms;
// articles and prepositions are, since the search drops a term that every passage holds; which
// words carry meaning the program's one German word rule says (base::carries_meaning).

#include <string>
#include <string_view>
#include <vector>

namespace mirevast::documents {

inline constexpr std::size_t kMostQueryTerms = 16;

// At most 16 distinct lower-case runs of letters and digits, in the order of their first
// appearance. A piece with a digit is always a term (a single "7" too); one without needs two
// characters and must not be a stop word.
std::vector<std::string> split_query_terms(std::string_view question);

// Each term without its double quotes, quoted as one phrase; blanks between them, so that every
// phrase must match (in either indexed column).
std::string match_terms(const std::vector<std::string>& terms);

}  // namespace mirevast::documents
