#pragma once
// The pieces by which a claim the user attributes to the assistant is compared with what the
// assistant wrote: the words that carry meaning, the business figure it names, and the
// sentences in which the assistant asserted something itself (not negated, not hearsay).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::answer_checks {

// Lower-cased words of at least 4 characters that are no stop word and not only digits, in
// order, repeats kept.
std::vector<std::string> content_words(std::string_view text);

// "umsatz", "gewinn", …: the one named first in the text; the earlier in the list on a tie.
std::optional<std::string_view> detect_metric_keyword(std::string_view text);

// Cut at line breaks, "!", "?" and "." (except a point between two digits); trimmed, none empty.
std::vector<std::string_view> split_sentences(std::string_view text);

// Neither a whole negation word nor a hearsay phrase ("du hast", "von dir") in it.
bool is_affirmative_statement(std::string_view sentence);

}  // namespace mirevast::answer_checks
