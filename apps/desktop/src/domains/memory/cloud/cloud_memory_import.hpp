#pragma once
// Bringing the cloud account's memories into this device's copy: the owed mirror work first,
// then every cloud memory upserted by its cloud identity, so that importing twice changes
// nothing. After a complete read, copies of memories the cloud no longer holds (deleted on
// another device) are removed, unless the backlog still speaks for them.

#include <cstdint>
#include <expected>

#include "base/json.hpp"
#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/memory/cloud/cloud_memory_error.hpp"

namespace mirevast::memory {

struct CloudImportReport {
  std::int64_t found = 0;
  std::int64_t added = 0;
  std::int64_t updated = 0;
  std::int64_t unchanged = 0;
  std::int64_t local_only = 0;  // memories of the scope without a cloud counterpart
  std::int64_t removed = 0;     // copies whose cloud memory is gone
};

// Fails only when the cloud cannot be read; a memory that cannot be stored is logged and
// skipped. Audited "memory_import_from_cloud".
std::expected<CloudImportReport, CloudMemoryError> import_cloud_memories(
    db::Pool& pool, const account::SignedInAccount& account);

// {"found", "added", "updated", "unchanged", "localOnly", "removed"}.
Json serialize_import_report(const CloudImportReport& report);

}  // namespace mirevast::memory
