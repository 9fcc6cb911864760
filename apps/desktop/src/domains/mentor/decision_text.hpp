#pragma once
// What the two decision stores share: the observation ids a proposal rested on, stored as one
// compact JSON text ("[\"obs.progress\",\"obs.pace\"]") so that the same list always gives the
// same bytes, and the user's closing note without its surrounding white space.

#include <optional>
#include <string>
#include <vector>

namespace mirevast::mentor {

// "[]" when the list cannot be written (a text that is no UTF-8).
std::string because_text(const std::vector<std::string>& because);

// Trimmed of Unicode white space; an absent or empty note is none.
std::optional<std::string> outcome_note(const std::optional<std::string>& note);

}  // namespace mirevast::mentor
