#include "domains/write_intents/agent_intents.hpp"

#include "db/pool.hpp"
#include "domains/write_intents/canonical_arguments.hpp"
#include "domains/write_intents/write_intent_error_commands.hpp"
#include "domains/write_intents/write_intent_store.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::write_intents {

namespace {

constexpr std::string_view kIntentLog = "mirevast::write_intents::agent_intents";

std::string intent_failure_text(const write_intents::WriteIntentError& error) {
  return write_intents::to_failure(error).message;
}

void log_unresolved(std::string_view what, const AgentIntent& intent, std::string_view detail) {
  logging::warn(kIntentLog, what, {{"intent", intent.id}, {"detail", std::string(detail)}});
}

}  // namespace

std::expected<AgentIntent, std::string> open_agent_intent(
    runtime::AppState& state, std::string_view scope, std::string_view operation_id,
    std::string_view kind, std::string_view target, const Json& arguments) {
  auto connection = state.pool->acquire();
  if (!connection) {
    return std::unexpected(
        intent_failure_text(write_intents::write_intent_error(connection.error())));
  }
  const std::string canonical = write_intents::canonical_arguments(arguments);
  auto opened = write_intents::open_agent_write_intent(connection->get(), scope, operation_id, kind,
                                                       target, canonical);
  if (!opened) {
    return std::unexpected(intent_failure_text(write_intents::write_intent_error(opened.error())));
  }
  using write_intents::OpenResult;
  if (opened->result == OpenResult::taken || opened->result == OpenResult::blocked) {
    return std::unexpected(intent_failure_text(
        {write_intents::WriteIntentError::Kind::id_taken, std::string(operation_id)}));
  }
  return AgentIntent{std::string(scope), std::string(operation_id)};
}

void settle_agent_intent(runtime::AppState& state, const AgentIntent& intent,
                         std::string_view result_id) {
  auto connection = state.pool->acquire();
  if (!connection) {
    log_unresolved("agent write intent not settled", intent, connection.error().message);
    return;
  }
  auto settled =
      write_intents::settle_write_intent_row(connection->get(), intent.scope, intent.id, result_id);
  if (!settled) {
    log_unresolved("agent write intent not settled", intent, settled.error().message);
  }
}

void refuse_agent_intent(runtime::AppState& state, const AgentIntent& intent) {
  auto connection = state.pool->acquire();
  if (!connection) {
    log_unresolved("agent write intent not refused", intent, connection.error().message);
    return;
  }
  auto refused = write_intents::refuse_write_intent_row(connection->get(), intent.scope, intent.id);
  if (!refused) {
    log_unresolved("agent write intent not refused", intent, refused.error().message);
  }
}

}  // namespace mirevast::write_intents
