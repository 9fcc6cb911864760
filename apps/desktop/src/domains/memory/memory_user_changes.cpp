#include "domains/memory/memory_user_changes.hpp"

#include <string>

#include "base/try.hpp"
#include "domains/memory/memory_audit.hpp"
#include "domains/memory/memory_changes.hpp"
#include "domains/memory/memory_delete.hpp"
#include "domains/memory/memory_supersede.hpp"

namespace mirevast::memory {

namespace {

using audit::RiskLevel;

// The memory of the scope, when it is this device's own. A row never gains a cloud id after it
// was written, so the answer still holds when the change follows.
std::expected<MemoryRecord, MemoryError> own_memory(sqlite3* db, std::string_view scope,
                                                    std::int64_t id) {
  MIREVAST_TRY(MemoryRecord memory, from_store(get_memory(db, id, scope)));
  if (memory.cloud_id) {
    return std::unexpected(MemoryError{MemoryError::Kind::cloud_linked, *memory.cloud_id});
  }
  return memory;
}

void audit_success(sqlite3* db, std::string_view scope, std::string_view action,
                   std::string_view memory_text, const MemoryRecord& memory, RiskLevel risk) {
  audit_memory_change(db, scope, action, memory_text, memory.type, memory.sensitivity, risk,
                      audit::AuditResult::success);
}

std::expected<MemoryRecord, MemoryError> change_user_status(sqlite3* db, std::string_view scope,
                                                            std::int64_t id,
                                                            std::string_view status,
                                                            std::string_view action) {
  MIREVAST_TRY(own_memory(db, scope, id));
  MIREVAST_TRY(MemoryRecord changed, from_store(set_memory_status(db, id, scope, status)));
  audit_success(db, scope, action, std::to_string(id), changed, RiskLevel::low_write);
  return changed;
}

}  // namespace

std::expected<MemoryRecord, MemoryError> confirm_local_memory(sqlite3* db, std::string_view scope,
                                                              std::int64_t id) {
  return change_user_status(db, scope, id, "confirmed", "memory_confirm");
}

std::expected<MemoryRecord, MemoryError> reject_local_memory(sqlite3* db, std::string_view scope,
                                                             std::int64_t id) {
  return change_user_status(db, scope, id, "rejected", "memory_reject");
}

std::expected<MemoryRecord, MemoryError> edit_local_memory(sqlite3* db, std::string_view scope,
                                                           std::int64_t id,
                                                           std::string_view content) {
  MIREVAST_TRY(own_memory(db, scope, id));
  MIREVAST_TRY(MemoryRecord edited, from_store(edit_memory_content(db, id, scope, content)));
  audit_success(db, scope, "memory_edit", std::to_string(id), edited, RiskLevel::medium);
  return edited;
}

std::expected<MemoryRecord, MemoryError> supersede_local_memory(sqlite3* db, std::string_view scope,
                                                                std::int64_t superseded_id,
                                                                std::string_view content) {
  MIREVAST_TRY(own_memory(db, scope, superseded_id));
  MIREVAST_TRY(MemoryRecord successor,
               from_store(supersede_memory_row(db, scope, content, "manual", superseded_id)));
  const std::int64_t replaced = successor.supersedes_id.value_or(superseded_id);
  audit_success(db, scope, "memory_supersede",
                std::to_string(replaced) + " → " + std::to_string(successor.id), successor,
                RiskLevel::medium);
  return successor;
}

std::expected<void, MemoryError> delete_local_memory(sqlite3* db, std::string_view scope,
                                                     std::int64_t id) {
  MIREVAST_TRY(const MemoryRecord memory, own_memory(db, scope, id));
  MIREVAST_TRY(from_store(delete_memory_chain(db, id, scope)));
  audit_success(db, scope, "memory_delete", std::to_string(id), memory, RiskLevel::high);
  return {};
}

}  // namespace mirevast::memory
