#include "domains/memory/memory_commands.hpp"

#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/with_connection.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/memory/memory_audit.hpp"
#include "domains/memory/memory_error_commands.hpp"
#include "domains/memory/memory_user_changes.hpp"
#include "domains/memory/memory_versions.hpp"

namespace mirevast::memory {

namespace {

constexpr auto kOwner = commands::Subsystem::memory;

using commands::Arg;

Arg<std::string> memory_scope(const commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(std::string scope, account::require_memory_scope(*state));
  return scope;
}

commands::Outcome list_memories_command(commands::Call& call) {
  MIREVAST_TRY(const auto kind, commands::optional_text(call, "kind"));
  MIREVAST_TRY(const std::string scope, memory_scope(call));
  MIREVAST_TRY(const auto memories, commands::with_connection(call, [&](sqlite3* db) {
                 return list_memories(db, scope, kind);
               }));
  return serialize_memory_items(memories);
}

commands::Outcome get_memory_history_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "memoryId"));
  MIREVAST_TRY(const std::string scope, memory_scope(call));
  MIREVAST_TRY(const auto versions, commands::with_connection(call, [&](sqlite3* db) {
                 return list_memory_history(db, id, scope);
               }));
  return serialize_history_items(versions);
}

// Confirming and rejecting differ only in the change they make.
using LocalStatusChange = std::expected<MemoryRecord, MemoryError> (*)(sqlite3*, std::string_view,
                                                                       std::int64_t);

commands::Outcome local_status_command(commands::Call& call, LocalStatusChange change) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  MIREVAST_TRY(const std::string scope, memory_scope(call));
  MIREVAST_TRY(const MemoryRecord memory,
               commands::with_connection(call, [&](sqlite3* db) { return change(db, scope, id); }));
  return serialize_memory_item(memory);
}

commands::Outcome confirm_memory_command(commands::Call& call) {
  return local_status_command(call, confirm_local_memory);
}

commands::Outcome reject_memory_command(commands::Call& call) {
  return local_status_command(call, reject_local_memory);
}

commands::Outcome edit_memory_content_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  MIREVAST_TRY(const std::string content, commands::required_text(call, "content"));
  MIREVAST_TRY(const std::string scope, memory_scope(call));
  MIREVAST_TRY(const MemoryRecord memory, commands::with_connection(call, [&](sqlite3* db) {
                 return edit_local_memory(db, scope, id, content);
               }));
  return serialize_memory_item(memory);
}

commands::Outcome supersede_memory_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "supersedesId"));
  MIREVAST_TRY(const std::string content, commands::required_text(call, "content"));
  MIREVAST_TRY(const std::string scope, memory_scope(call));
  MIREVAST_TRY(const MemoryRecord memory, commands::with_connection(call, [&](sqlite3* db) {
                 return supersede_local_memory(db, scope, id, content);
               }));
  return serialize_memory_item(memory);
}

commands::Outcome delete_memory_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  MIREVAST_TRY(const std::string scope, memory_scope(call));
  MIREVAST_TRY(commands::with_connection(
      call, [&](sqlite3* db) { return delete_local_memory(db, scope, id); }));
  return Json(nullptr);
}

}  // namespace

void register_memory_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  registry.add({"list_memories", Kind::async, kOwner, false, list_memories_command});
  registry.add({"get_memory_history", Kind::async, kOwner, false, get_memory_history_command});
  registry.add({"confirm_memory", Kind::async, kOwner, false, confirm_memory_command});
  registry.add({"reject_memory", Kind::async, kOwner, false, reject_memory_command});
  registry.add({"delete_memory", Kind::async, kOwner, false, delete_memory_command});
  registry.add({"edit_memory_content", Kind::async, kOwner, false, edit_memory_content_command});
  registry.add({"supersede_memory", Kind::async, kOwner, false, supersede_memory_command});
}

}  // namespace mirevast::memory
