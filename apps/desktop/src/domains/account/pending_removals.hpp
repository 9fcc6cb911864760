#pragma once
// Finishing the owed removals of account files: every note whose file is gone (removed now or
// missing already) is deleted; the others stay with their attempt count and latest failure.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"

namespace mirevast::db {
class Pool;
}

namespace mirevast::account {

struct PendingRemovalOutcome {
  std::vector<std::string> outstanding;  // German, one per file that stays
  std::uint64_t removed = 0;
};

// Without a scope, the notes of every account. One statement per connection, no transaction:
// each finished note stays finished when a later statement fails.
std::expected<PendingRemovalOutcome, db::DbError> finish_pending_removals(
    db::Pool& pool, const std::filesystem::path& data_dir, std::optional<std::string_view> scope);

}  // namespace mirevast::account
