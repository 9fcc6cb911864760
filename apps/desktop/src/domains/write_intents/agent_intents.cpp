/*
 * Runs an agent's money write between two steps on its stored intent: the row is opened before the
 * callback runs and closed afterwards from the WriteEnd the callback returns. bracket_agent_write
 * first obtains an authorisation, whose scope and the call's operation id key the row in both
 * steps. Opening, settling and refusing acquire a pooled connection for themselves, so none taken
 * here is held while the callback runs. An error before the callback becomes a WriteRefusal, while
 * a store error after it becomes a log warning.
 */
#include "domains/write_intents/agent_intents.hpp"

#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/write_intents/canonical_arguments.hpp"
#include "domains/write_intents/write_intent_error_commands.hpp"
#include "domains/write_intents/write_intent_store.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::write_intents {

namespace {

constexpr std::string_view kIntentLog = "mirevast::write_intents::agent_intents";

// Owns copies of both key parts, because they arrive as views and are needed again after the write
// has run.
struct AgentIntent {
  std::string scope;
  std::string id;
};

std::string intent_failure_text(const write_intents::WriteIntentError& error) {
  return write_intents::to_failure(error).message;
}

void log_unresolved(std::string_view what, const AgentIntent& intent, std::string_view detail) {
  logging::warn(kIntentLog, what, {{"intent", intent.id}, {"detail", std::string(detail)}});
}

// Of the write's kind on its record; the German refusal when it cannot be opened.
std::expected<AgentIntent, std::string> open_agent_intent(runtime::AppState& state,
                                                          std::string_view scope,
                                                          const AgentWrite& write) {
  auto connection = state.pool->acquire();
  if (!connection) {
    return std::unexpected(
        intent_failure_text(write_intents::write_intent_error(connection.error())));
  }
  // Arguments that differ only in member order give the same text, so a repeated call can be
  // recognised as the same request.
  const std::string canonical = write_intents::canonical_arguments(write.arguments);
  auto opened = write_intents::open_agent_write_intent(connection->get(), scope, write.operation_id,
                                                       write.kind, write.target, canonical);
  if (!opened) {
    return std::unexpected(intent_failure_text(write_intents::write_intent_error(opened.error())));
  }
  using write_intents::OpenResult;
  // Taken and blocked end in the same id_taken refusal, so the callback never runs for them. Any
  // other open result lets the write go ahead.
  if (opened->result == OpenResult::taken || opened->result == OpenResult::blocked) {
    return std::unexpected(intent_failure_text(
        {write_intents::WriteIntentError::Kind::id_taken, std::string(write.operation_id)}));
  }
  return AgentIntent{std::string(scope), std::string(write.operation_id)};
}

// Returns nothing because the write has already happened: a failure here must not reach the caller
// as a refusal, which would say that nothing was sent.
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

// The account's scope, or the whole guard and the session when the write is authorised here.
std::expected<WriteAuthorisation, WriteIntentError> guarded(runtime::AppState& state,
                                                            const AgentWrite& write) {
  // Without a label the scope is checked but not the intent's state, so an intent already refused
  // or superseded is not turned away at this point.
  if (write.authorised_as.empty()) {
    return ensure_intent_scope(state, write.operation_id);
  }
  MIREVAST_TRY(WriteAuthorisation authorisation,
               authorise_money_write(state, write.operation_id, write.authorised_as));
  // Called for its check alone, and the token is dropped: a labelled write does not reach its
  // callback without a session.
  MIREVAST_TRY(require_cloud_account(authorisation));
  return authorisation;
}

}  // namespace

std::optional<WriteRefusal> bracket_agent_write(
    runtime::AppState& state, const AgentWrite& write,
    const std::function<WriteEnd(const WriteAuthorisation&)>& run) {
  auto authorisation = guarded(state, write);
  if (!authorisation) {
    return WriteRefusal{intent_failure_text(authorisation.error())};
  }
  auto intent = open_agent_intent(state, authorisation->scope, write);
  if (!intent) {
    return WriteRefusal{std::move(intent).error()};
  }
  // The intent must be stored before this call. If the process stops during the write, the pending
  // row is what remains to show that an attempt was made.
  const WriteEnd end = run(*authorisation);
  // A record id takes precedence over the refused flag. With neither set, as in WriteEnd{nullopt,
  // false} after a lost answer, no branch runs and the intent stays pending.
  if (end.record_id) {
    settle_agent_intent(state, *intent, *end.record_id);
  } else if (end.refused) {
    refuse_agent_intent(state, *intent);
  }
  // No refusal means only that the callback ran, not that the write succeeded; the caller takes
  // the write's own result from what its callback stored.
  return std::nullopt;
}

}  // namespace mirevast::write_intents
