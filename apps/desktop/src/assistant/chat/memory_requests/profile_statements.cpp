/*
 * Captures the statements in a message and writes them over one pooled connection, to the learning
 * store first and then, if the caller says the memories are on this device, to those. Nothing is
 * returned to the caller: a missing pool ends it silently, and a failed connection or memory write
 * becomes a warning.
 */
#include "assistant/chat/memory_requests/profile_statements.hpp"

#include "assistant/chat/memory_requests/memory_request_store.hpp"
#include "db/pool.hpp"
#include "domains/learning/observe_learning.hpp"
#include "domains/memory/autonomous_memory.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::chat {

namespace {

constexpr std::string_view kWriteFailed = "autonomous memory write failed, continuing chat turn: ";

void write_on_device(sqlite3* db, std::string_view scope,
                     const std::vector<memory::ProfileStatement>& statements) {
  auto written = memory::write_autonomous_memory(db, scope, statements);
  if (!written) {
    logging::warn(kChatTarget, std::string(kWriteFailed) + written.error().message);
  } else if (written->refused > 0) {
    // Refused statements do not make the write a failure. The log gets their number, not what the
    // owner said.
    logging::warn(kChatTarget,
                  "autonomous memory refused an observation touching a protected domain",
                  {{"refused", std::to_string(written->refused)}});
  }
}

}  // namespace

void observe_profile_statements(runtime::AppState& state, std::string_view scope,
                                bool memories_on_device, std::string_view message) {
  const std::vector<memory::ProfileStatement> statements =
      memory::capture_profile_statement(message);
  // Checked before a connection is acquired, so a message without statements takes none from the
  // pool.
  if (statements.empty() || state.pool == nullptr) {
    return;
  }
  auto connection = state.pool->acquire();
  if (!connection) {
    logging::warn(kChatTarget, std::string(kWriteFailed) + connection.error().message);
    return;
  }
  learning::observe_learning(connection->get(), scope, statements);
  if (memories_on_device) {
    write_on_device(connection->get(), scope, statements);
  }
}

}  // namespace mirevast::chat
