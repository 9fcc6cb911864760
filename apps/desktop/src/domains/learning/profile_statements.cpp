/*
 * Extracts the owner's statements from a message and passes them on: to the learning store, and
 * then, if memories live on the device, to the memory writer over the same connection. The stage
 * function only unpacks the turn for this and lets the turn continue whatever happened.
 */
#include "domains/learning/profile_statements.hpp"

#include "db/pool.hpp"
#include "domains/learning/observe_learning.hpp"
#include "domains/memory/autonomous_memory.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::learning {

namespace {

constexpr std::string_view kTarget = "mirevast::learning";
constexpr std::string_view kWriteFailed = "autonomous memory write failed, continuing chat turn: ";

void write_on_device(sqlite3* db, std::string_view scope,
                     const std::vector<memory::ProfileStatement>& statements) {
  auto written = memory::write_autonomous_memory(db, scope, statements);
  if (!written) {
    // Refused statements are counted inside a successful result, so they need a branch of their
    // own to show up in the log.
    logging::warn(kTarget, std::string(kWriteFailed) + written.error().message);
  } else if (written->refused > 0) {
    logging::warn(kTarget, "autonomous memory refused an observation touching a protected domain",
                  {{"refused", std::to_string(written->refused)}});
  }
}

}  // namespace

void observe_profile_statements(runtime::AppState& state, std::string_view scope,
                                bool memories_on_device, std::string_view message) {
  const std::vector<memory::ProfileStatement> statements =
      memory::capture_profile_statement(message);
  // Tested before a connection is acquired, so a message without statements does not occupy one.
  if (statements.empty() || state.pool == nullptr) {
    return;
  }
  auto connection = state.pool->acquire();
  if (!connection) {
    logging::warn(kTarget, std::string(kWriteFailed) + connection.error().message);
    return;
  }
  // The outcomes are dropped on purpose: failures are already logged inside, and the memory write
  // does not depend on them.
  observe_learning(connection->get(), scope, statements);
  if (memories_on_device) {
    write_on_device(connection->get(), scope, statements);
  }
}

turn::StageEnd profile_statement_stage(
    const turn::StageView<turn::AnsweringMessage, turn::Reads<turn::SessionSlot>, turn::Writes<>>&
        turn) {
  const turn::TurnMessage& message = turn.turn();
  // An empty session slot means nobody is signed in, which makes memories_on_device true.
  observe_profile_statements(message.state, message.scope, !turn.get<turn::SessionSlot>(),
                             message.content);
  return turn::StageEnd::go_on;
}

}  // namespace mirevast::learning
