#pragma once
// Deleting a document with every version of it. A file cannot join a transaction, so for each
// version a note of its original is written in the same transaction that deletes its row, and
// the file is removed after the commit; a note stays until its file is gone, for the retry at
// every start. A file that cannot be removed now does not fail the deletion.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "db/pool.hpp"
#include "domains/documents/source_error.hpp"

namespace mirevast::documents {

struct DeletionOutcome {
  bool original_removed = true;       // every deleted version's original is gone
  std::optional<std::string> reason;  // the first failure, when one is not
};

// {"originalRemoved": …, "reason": text or null}
Json deletion_outcome_json(const DeletionOutcome& outcome);

// NotInAccount when the scope has no such document; Database when the walk or the deletion
// transaction fails, and then nothing has changed. After the commit the deletion stands: a
// failure there (the file's or the note's) is the outcome's reason, and the notes not yet
// finished wait for the start-up retry.
std::expected<DeletionOutcome, SourceError> delete_source(db::Pool& pool,
                                                          const std::filesystem::path& data_dir,
                                                          std::string_view scope,
                                                          std::string_view id);

struct DeletionRetryReport {
  std::uint64_t done = 0;   // originals now gone, notes removed
  std::uint64_t still = 0;  // removals that failed again
};

// Every account's owed originals, at start-up.
std::expected<DeletionRetryReport, SourceError> retry_pending_source_deletions(
    db::Pool& pool, const std::filesystem::path& data_dir);

}  // namespace mirevast::documents
