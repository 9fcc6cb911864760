#pragma once
// What a chat turn hands the learning store: the owner's statements about themselves, each
// recorded as an observation on its own subject. A statement that fails is logged and left
// out; the turn never fails because of learning.

#include <sqlite3.h>

#include <string_view>
#include <vector>

#include "domains/learning/learning_observation.hpp"
#include "domains/memory/profile_statement.hpp"

namespace mirevast::learning {

inline constexpr std::string_view kStatedInChat = "im Gespräch angegeben";

std::vector<ObservationOutcome> observe_learning(
    sqlite3* db, std::string_view scope, const std::vector<memory::ProfileStatement>& statements);

}  // namespace mirevast::learning
