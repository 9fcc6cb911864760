#pragma once
// The one error of the learning commands: the id names no learning of the account (another
// account's is treated exactly like one that does not exist), or the store failed.

#include <string>

#include "db/db_error.hpp"

namespace mirevast::learning {

struct LearningError {
  enum class Kind {
    not_found,
    database,  // detail: the engine's text, for the log only
  };
  Kind kind;
  std::string detail;

  bool operator==(const LearningError&) const = default;
};

LearningError learning_error(const db::DbError& error);

std::string describe(const LearningError& error);

}  // namespace mirevast::learning
