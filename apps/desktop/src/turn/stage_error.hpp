#pragma once
// Why a stage a domain defines failed, in terms the part running the turn can word without
// knowing the domain: the database, a hosted service's failure in its own German words, the
// account the stage acts for, or what that part lent the stage itself. The part running the
// turn maps it back to its own error in one place.

#include <any>
#include <optional>
#include <string>

#include "db/db_error.hpp"

namespace mirevast::turn {

struct StageError {
  enum class Code {
    database,        // detail: what the engine said
    row_not_found,   // a row the stage reads or changes was not there
    hosted_service,  // a hosted service failed or refused; detail: its German text, shown as is
    account,         // no account to act for; words: as the account domain words it
    lent,            // what the part running the turn lent failed; cause: that part's error
  };
  Code code;
  std::string detail;  // English, for the log, but for hosted_service
  // For account: the user's German text and its code, as the account's commands show them.
  std::string words = {};
  std::optional<std::string> words_code = std::nullopt;
  // The failure in the terms of whoever words it; empty for the codes the detail says enough.
  std::any cause = {};
};

StageError stage_error(const db::DbError& error);

}  // namespace mirevast::turn
