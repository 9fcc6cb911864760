/*
 * Connects named front-end commands to the operations on cloud memories. A handler reads its
 * arguments, obtains what it needs from the application state, runs one operation and turns the
 * result into JSON; a step that fails ends the command with its error. Most changes go through
 * signed_in, which gathers pool and account. Listing and the lag report resolve the account
 * themselves, because being signed out is an ordinary case for them.
 */
#include "domains/memory/cloud/cloud_memory_commands.hpp"

#include "base/try.hpp"
#include "cloud/session_store.hpp"
#include "commands/args.hpp"
#include "commands/cloud_call.hpp"
#include "commands/to_failure.hpp"
#include "commands/with_connection.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/memory/cloud/cloud_memory_changes.hpp"
#include "domains/memory/cloud/cloud_memory_deletion.hpp"
#include "domains/memory/cloud/cloud_memory_error_commands.hpp"
#include "domains/memory/cloud/cloud_memory_import.hpp"
#include "domains/memory/mirror/memory_mirror.hpp"
#include "domains/memory/mirror/mirror_lag.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::memory {

namespace {

constexpr auto kOwner = commands::Subsystem::memory;
constexpr std::string_view kTarget = "mirevast::memory::cloud";

using commands::Arg;

// The pool is borrowed from the application state, while the account is held by value for the
// length of the command.
struct Signed {
  db::Pool* pool;
  account::SignedInAccount account;
};

// The checks run from the application state to the pool to the account, and the first one that
// fails decides the error the front end gets.
Arg<Signed> signed_in(const commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(db::Pool* const pool, commands::database_pool(call));
  MIREVAST_TRY(account::SignedInAccount account, account::require_signed_in_account(*state));
  return Signed{pool, std::move(account)};
}

// Whoever is signed in now is still the user the list was read for.
bool same_user_signed_in(runtime::AppState& state, const cloud::CloudSession& session) {
  // A missing or unreadable user id counts as a different user, so a sign-out during the read also
  // discards the list.
  const auto now = cloud::stored_session_user_id(*state.secrets);
  return now && *now == session.user_id;
}

commands::Outcome list_cloud_memories_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const cloud::CloudSettings settings, commands::stored_cloud_settings(call));
  // Null means that no cloud list applies, because the cloud is off or nobody is signed in. An
  // account without memories goes on to the JSON built from its empty list.
  if (!settings.enabled) {
    return Json(nullptr);
  }
  MIREVAST_TRY(const auto session, cloud::current_cloud_session(*state->secrets, settings));
  if (!session) {
    return Json(nullptr);
  }
  MIREVAST_TRY(const CloudMemoryList list,
               read_cloud_memories(settings, session->access_token.view()));
  // Checked after the network read, since the account may change while it runs. Without this, one
  // user's memories could appear in another user's view.
  if (!same_user_signed_in(*state, *session)) {
    logging::warn(kTarget, "account changed while cloud memories were read; list discarded");
    return Json(nullptr);
  }
  return cloud_memory_items_json(list.rows);
}

commands::Outcome import_cloud_memories_command(commands::Call& call) {
  MIREVAST_TRY(const Signed signed_call, signed_in(call));
  MIREVAST_TRY(const CloudImportReport report,
               import_cloud_memories(*signed_call.pool, signed_call.account));
  return serialize_import_report(report);
}

using StatusChange = std::expected<CloudMemory, CloudMemoryError> (*)(
    db::Pool&, const account::SignedInAccount&, std::string_view);

// Shared body of confirm and reject. The argument is read before the account, so a call without
// memoryId fails without a session lookup or a request.
commands::Outcome status_command(commands::Call& call, StatusChange change) {
  MIREVAST_TRY(const std::string memory_id, commands::required_text(call, "memoryId"));
  MIREVAST_TRY(const Signed signed_call, signed_in(call));
  MIREVAST_TRY(const CloudMemory memory, change(*signed_call.pool, signed_call.account, memory_id));
  return serialize_cloud_memory(memory);
}

commands::Outcome cloud_confirm_memory_command(commands::Call& call) {
  return status_command(call, confirm_memory_in_cloud);
}

commands::Outcome cloud_reject_memory_command(commands::Call& call) {
  return status_command(call, reject_memory_in_cloud);
}

commands::Outcome cloud_correct_memory_command(commands::Call& call) {
  MIREVAST_TRY(const std::string supersedes_id, commands::required_text(call, "supersedesId"));
  MIREVAST_TRY(const std::string content, commands::required_text(call, "content"));
  MIREVAST_TRY(const Signed signed_call, signed_in(call));
  // "manual" records the source of a correction made through this command; correct_cloud_memory
  // passes it to the cloud and to the local copy.
  MIREVAST_TRY(const CloudMemory memory,
               correct_cloud_memory(*signed_call.pool, signed_call.account, supersedes_id, content,
                                    "manual"));
  return serialize_cloud_memory(memory);
}

commands::Outcome edit_cloud_memory_content_command(commands::Call& call) {
  MIREVAST_TRY(const std::string memory_id, commands::required_text(call, "memoryId"));
  MIREVAST_TRY(const std::string content, commands::required_text(call, "content"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // Takes the same path as the agent's correction, including its pool and account checks, so
  // signed_in is not needed here.
  MIREVAST_TRY(const CloudMemoryRow row, correct_memory_for_agent(*state, memory_id, content));
  return cloud_memory_item_json(row);
}

commands::Outcome delete_cloud_memory_command(commands::Call& call) {
  MIREVAST_TRY(const std::string memory_id, commands::required_text(call, "memoryId"));
  MIREVAST_TRY(const Signed signed_call, signed_in(call));
  const CloudDeletionOutcome outcome = delete_cloud_memory_tracked(
      *signed_call.pool, signed_call.account, memory_id, "memory_delete_cloud", std::nullopt);
  // Both deleted kinds are successes for the front end and differ in the flag alone: false means
  // the cloud row is gone but the local copy has yet to follow. The remaining kinds, an unclear
  // outcome among them, become errors with their display text.
  switch (outcome.kind) {
    case CloudDeletionOutcome::Kind::deleted:
      return Json{{"locallyInStep", true}};
    case CloudDeletionOutcome::Kind::deleted_local_pending:
      return Json{{"locallyInStep", false}};
    default:
      return std::unexpected(
          commands::Failure(commands::command_error(describe_cloud_deletion_outcome(outcome))));
  }
}

// The account the lag is read for; unclear deletions are settled on the way when someone is
// signed in. Signed out, the lag of this device's own scope.
Arg<std::string> settled_lag_scope(runtime::AppState& state, db::Pool& pool) {
  // A failed sign-in check is not returned as an error; it selects the device's memory scope
  // below, whose own failure does end the command.
  auto signed_account = account::require_signed_in_account(state);
  if (signed_account) {
    settle_unclear_deletions(pool, *signed_account);
    // The scope is moved out last, because settling still needs the complete account.
    return std::move(signed_account->scope);
  }
  MIREVAST_TRY(std::string scope, account::require_memory_scope(state));
  return scope;
}

commands::Outcome memory_mirror_lag_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(db::Pool* const pool, commands::database_pool(call));
  // The order matters: unclear deletions are settled first, then the mirror backlog is replayed,
  // and the lag is read after both, so that the figures include what these steps achieved. The
  // replay's result is dropped on purpose, as work that stays behind belongs in the lag.
  MIREVAST_TRY(const std::string scope, settled_lag_scope(*state, *pool));
  (void)replay_mirror_backlog(*pool);
  MIREVAST_TRY(const MirrorLag lag, commands::with_connection(call, [&](sqlite3* db) {
                 return read_mirror_lag(db, scope);
               }));
  return serialize_mirror_lag(lag);
}

}  // namespace

// Returns CommandError instead of a command outcome, so it can be called without a Call object.
// Each failure is therefore converted by hand.
std::expected<CloudMemoryRow, commands::CommandError> correct_memory_for_agent(
    runtime::AppState& state, std::string_view memory_id, std::string_view content) {
  if (!state.pool) {
    return std::unexpected(commands::database_failure("no database pool in the application state"));
  }
  auto signed_account = account::require_signed_in_account(state);
  if (!signed_account) {
    return std::unexpected(account::to_failure(signed_account.error()));
  }
  // This edit sends the content alone. It does not set the status to pending or the source to
  // agent, as edit_cloud_memory_by_agent would.
  auto row = edit_cloud_memory(*state.pool, *signed_account, memory_id, content);
  if (!row) {
    return std::unexpected(to_failure(row.error()));
  }
  return std::move(*row);
}

// The names are what the front end calls, so renaming one here breaks its callers. All eight are
// registered as async under the memory subsystem.
void register_cloud_memory_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  registry.add({"list_cloud_memories", Kind::async, kOwner, false, list_cloud_memories_command});
  registry.add(
      {"import_cloud_memories", Kind::async, kOwner, false, import_cloud_memories_command});
  registry.add({"cloud_confirm_memory", Kind::async, kOwner, false, cloud_confirm_memory_command});
  registry.add({"cloud_reject_memory", Kind::async, kOwner, false, cloud_reject_memory_command});
  registry.add({"cloud_correct_memory", Kind::async, kOwner, false, cloud_correct_memory_command});
  registry.add(
      {"edit_cloud_memory_content", Kind::async, kOwner, false, edit_cloud_memory_content_command});
  registry.add({"delete_cloud_memory", Kind::async, kOwner, false, delete_cloud_memory_command});
  registry.add({"memory_mirror_lag", Kind::async, kOwner, false, memory_mirror_lag_command});
}

}  // namespace mirevast::memory
