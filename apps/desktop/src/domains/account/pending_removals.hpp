#pragma once
// Finishing the owed removals of account files and of deleted documents' originals: every note
// whose file is gone (removed now or missing already) is deleted; the others stay with their
// attempt count and latest failure.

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

// The same for the originals of deleted documents alone (pending_source_deletions).
std::expected<PendingRemovalOutcome, db::DbError> finish_pending_document_removals(
    db::Pool& pool, const std::filesystem::path& data_dir, std::optional<std::string_view> scope);

// One deleted document's original, right after its deletion: none when the file is gone and
// its note deleted, else the failure text, which the note now holds with one more attempt.
std::expected<std::optional<std::string>, db::DbError> finish_document_removal(
    db::Pool& pool, const std::filesystem::path& data_dir, std::string_view source_id,
    std::string_view stored_path);

}  // namespace mirevast::account
