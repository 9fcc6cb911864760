#pragma once
// Whether a message asks for the action at all. "lass das", "öffne chrome nicht", "do not
// delete …" and "kannst du so etwas überhaupt?" start nothing, while "öffne chrome, nicht
// firefox" is a command for Chrome. Callers pass lower-cased text with quotes blanked.

#include <cstddef>
#include <optional>
#include <string_view>

#include "domains/app_control/intent/targets.hpp"

namespace mirevast::app_control {

struct Negation {
  enum class Kind { correction, plain };
  std::size_t position = 0;  // where the negation word starts
  std::size_t length = 0;    // its bytes ("don't" holds its apostrophe)
  Kind kind = Kind::plain;
};

// The first negation word, and whether it corrects a command (", nicht X", "nicht X, sondern
// Y") or negates it.
std::optional<Negation> find_negation(std::string_view text);

// Whether the words after the negation only exclude another program or website than the one
// the text named before it.
bool negation_names_other_target(std::string_view text, const Negation& negation,
                                 ProgramEntries entries);

bool is_negated(std::string_view text, ProgramEntries entries);

}  // namespace mirevast::app_control
