#pragma once
// The owner's statements about themselves kept as memories without being asked: a new
// statement of the same kind replaces the earlier one instead of piling up contradicting
// ones. Names, styles, goals and the business are the owner's own words and are kept
// confirmed; a work rhythm is only a pattern and waits for the owner's review. A statement
// that would touch one of the system's own rules, or that looks like a secret, is refused.

#include <sqlite3.h>

#include <cstddef>
#include <expected>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"
#include "domains/memory/profile_statement.hpp"

namespace mirevast::memory {

inline constexpr std::string_view kAutonomousSource = "chat:autonomous";

struct AutonomyOutcome {
  std::size_t written = 0;     // stored, superseding ones included
  std::size_t superseded = 0;  // replaced an earlier memory
  std::size_t refused = 0;     // a protected rule area or a secret

  bool operator==(const AutonomyOutcome&) const = default;
};

// The first database error ends the list; what was stored before it stays.
std::expected<AutonomyOutcome, db::DbError> write_autonomous_memory(
    sqlite3* db, std::string_view scope, const std::vector<ProfileStatement>& statements);

}  // namespace mirevast::memory
