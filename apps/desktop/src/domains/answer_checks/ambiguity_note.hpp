#pragma once
// After the answer: when the question was ambiguous and the reply does not say so, a note
// starting "Hinweis:" tells the user which reading the answer took and what the other is.
// Every check is kept as the process's last one for the diagnostics command.

#include <optional>
#include <string>
#include <string_view>

#include "domains/answer_checks/question_ambiguity.hpp"
#include "domains/routing/ambiguity_state.hpp"

namespace mirevast::answer_checks {

// Whether the reply already speaks of two readings ("je nachdem", "lesart", …).
bool reply_addresses_ambiguity(std::string_view reply);

routing::AmbiguityCheck build_ambiguity_check(const AmbiguityFinding& finding,
                                              std::string_view reply);

// The note to append to the reply, beginning with two line breaks; none when the question is
// clear or the reply already acknowledged it. Records the check as the last one.
std::optional<std::string> check_answer_ambiguity(std::string_view question,
                                                  std::string_view reply);

}  // namespace mirevast::answer_checks
