#pragma once
// The audit entry of a memory change and the JSON form of a local memory, shared by every
// writer of memories.

#include <sqlite3.h>

#include <optional>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "db/pool.hpp"
#include "domains/audit/audit_log.hpp"
#include "domains/memory/memory_store.hpp"

namespace mirevast::memory {

// `{"memory":…,"kind":…,"sensitivity":…}`, absent values as null.
std::string memory_audit_details(std::string_view memory, std::optional<std::string_view> kind,
                                 std::optional<std::string_view> sensitivity);

// Never fails towards the caller: the change stands, a failed entry is only logged. `scope` is
// the account whose memory changed.
void audit_memory_change(sqlite3* db, std::string_view scope, std::string_view action,
                         std::string_view memory, std::optional<std::string_view> kind,
                         std::optional<std::string_view> sensitivity, audit::RiskLevel risk,
                         audit::AuditResult result);

// The same on a connection of its own, for callers that hold none.
void audit_memory_change(db::Pool& pool, std::string_view scope, std::string_view action,
                         std::string_view memory, std::optional<std::string_view> kind,
                         std::optional<std::string_view> sensitivity, audit::RiskLevel risk,
                         audit::AuditResult result);

Json serialize_memory_item(const MemoryRecord& memory);
Json serialize_memory_items(const std::vector<MemoryRecord>& memories);

}  // namespace mirevast::memory
