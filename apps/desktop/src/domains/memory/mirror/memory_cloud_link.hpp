#pragma once
// The local copies of the cloud account's memories. A copy is found by its cloud identity
// (scope and cloud id, unique), so bringing the same memory or change across twice changes
// nothing. A cloud correction names its predecessor by cloud id; the reference is kept as the
// cloud gives it and turned into the local link once both rows are here, since a page of cloud
// memories may bring a correction before what it corrects.
//
// Everything runs on the caller's connection, inside its transaction when it holds one; nothing
// here opens a transaction.

#include <sqlite3.h>

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "db/db_error.hpp"

namespace mirevast::memory {

enum class CloudUpsertOutcome { added, updated, unchanged };

// One cloud memory as the cloud holds it now.
struct CloudMemoryCopy {
  std::string_view cloud_id;
  std::string_view kind;
  std::string_view content;
  std::string_view source;
  std::string_view validation_status;
  std::optional<std::string_view> supersedes_cloud_id;
  double confidence = 1.0;
};

// A change the cloud made to one memory, to be carried over to its local copy.
struct MirrorChange {
  struct Upsert {
    std::string kind;
    std::string content;
    std::string source;
    std::string validation_status;
    std::optional<std::string> supersedes_cloud_id;
  };
  struct Status {
    std::string validation_status;
  };
  struct Forget {};

  std::variant<Upsert, Status, Forget> change;
};

// Inserts a missing copy, or brings content, status and the predecessor reference of an
// existing one in line; kind, source and confidence stay those of the first import. A missing
// reference keeps the one the copy has. A content change is one "corrected" version, and its
// sensitivity is judged again, as for an edit on this device.
std::expected<CloudUpsertOutcome, db::DbError> upsert_cloud_memory(sqlite3* db,
                                                                   std::string_view scope,
                                                                   const CloudMemoryCopy& memory);

// Links every copy of the scope whose cloud predecessor has arrived; a link once set stays.
std::expected<void, db::DbError> relink_cloud_supersedes(sqlite3* db, std::string_view scope);

// A cloud id the scope holds no copy of changes nothing and is no error. A forgotten copy goes
// alone, without its predecessors; a copy that replaced it keeps the cloud's reference only.
std::expected<void, db::DbError> apply_cloud_memory_change(sqlite3* db, std::string_view scope,
                                                           std::string_view cloud_id,
                                                           const MirrorChange& change);

// The cloud ids of the scope's copies that a complete read of the cloud no longer lists and
// that no backlog row speaks for, among the copies last written before the read began (a
// copy written since may be newer than the read).
std::expected<std::vector<std::string>, db::DbError> vanished_cloud_copies(
    sqlite3* db, std::string_view scope, const std::vector<std::string>& listed,
    std::string_view read_started);

}  // namespace mirevast::memory
