#pragma once
// The command edge's half of LearningError: the German text the owner and the agent read. A
// database failure is logged with its engine text and shown as the shared database text.

#include "commands/command_error.hpp"
#include "domains/learning/learning_error.hpp"

namespace mirevast::learning {

inline constexpr std::string_view kNotThisAccount =
    "Dieser Eintrag gehört zu einem anderen Konto oder existiert nicht.";

commands::CommandError to_failure(const LearningError& error);

}  // namespace mirevast::learning
