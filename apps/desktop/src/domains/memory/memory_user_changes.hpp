#pragma once
// The changes the user makes to the memories of one scope on this device: confirm, reject,
// edit, supersede and delete. Each writes its audit entry once the change stands (a failed entry
// is only logged), and none touches a memory that mirrors a cloud memory: the next import
// would silently undo the change, so such a memory is refused with nothing written.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <string_view>

#include "domains/memory/memory_error.hpp"
#include "domains/memory/memory_store.hpp"

namespace mirevast::memory {

// The memory after the change. Unknown ids and other scopes' memories fail as the database.
std::expected<MemoryRecord, MemoryError> confirm_local_memory(sqlite3* db, std::string_view scope,
                                                              std::int64_t id);
std::expected<MemoryRecord, MemoryError> reject_local_memory(sqlite3* db, std::string_view scope,
                                                             std::int64_t id);
std::expected<MemoryRecord, MemoryError> edit_local_memory(sqlite3* db, std::string_view scope,
                                                           std::int64_t id,
                                                           std::string_view content);

// The new memory, source "manual". It replaces the newest memory of the chain the given one
// belongs to, which the audit entry names.
std::expected<MemoryRecord, MemoryError> supersede_local_memory(sqlite3* db, std::string_view scope,
                                                                std::int64_t superseded_id,
                                                                std::string_view content);

// The memory with every memory it replaced; their audit entries stay.
std::expected<void, MemoryError> delete_local_memory(sqlite3* db, std::string_view scope,
                                                     std::int64_t id);

}  // namespace mirevast::memory
