/*
 * Checks the front end's arguments, works out the account scope and passes each request on to the
 * intent store, the resolution functions or the lookups, then answers in JSON. A handler leaves at
 * its first error, so later steps can rely on the earlier checks. Opening an attempt returns its
 * scope and, unless it is blocked, its id; the caller hands both back to settle, refuse or
 * supersede it. Those three compare that scope with the account in use before they touch the
 * database.
 */
#include "domains/write_intents/write_intent_commands.hpp"

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "commands/args.hpp"
#include "commands/with_connection.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/write_intents/canonical_arguments.hpp"
#include "domains/write_intents/find_write_result.hpp"
#include "domains/write_intents/intent_resolution.hpp"
#include "domains/write_intents/reconcile.hpp"
#include "domains/write_intents/write_intent_error_commands.hpp"
#include "domains/write_intents/write_intent_store.hpp"
#include "domains/write_intents/write_kind.hpp"

namespace mirevast::write_intents {

namespace {

constexpr auto kOwner = commands::Subsystem::write_intents;

using commands::Arg;

Arg<std::string> current_intent_scope(const commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // Worked out afresh on each call, so a switch of account between two commands shows up in the
  // second one.
  MIREVAST_TRY(std::string scope, account::write_intent_scope(*state));
  return scope;
}

// The scope the caller kept from the open, which must be the account in use.
Arg<std::string> caller_scope(const commands::Call& call) {
  MIREVAST_TRY(const std::string given, commands::required_text(call, "scope"));
  MIREVAST_TRY(const std::string current, current_intent_scope(call));
  // Without this test, an id kept from before an account switch would be looked for in the wrong
  // account. The error carries the scope as the caller gave it.
  if (given != current) {
    return std::unexpected(WriteIntentError{WriteIntentError::Kind::other_account, given});
  }
  return current;
}

std::string_view outcome_name(OpenResult result) {
  switch (result) {
    case OpenResult::started:
      return "started";
    case OpenResult::resumed:
      return "resumed";
    case OpenResult::blocked:
      return "blocked";
    case OpenResult::done:
      return "done";
    // Not expected here: the open command turns a taken id into an error before it builds any
    // JSON. The shared return below keeps the function defined for it and for values outside the
    // enum.
    case OpenResult::taken:
      break;
  }
  return "blocked";
}

Json open_intent_json(const OpenOutcome& outcome, const std::string& scope) {
  Json out = Json::object();
  out["outcome"] = outcome_name(outcome.result);
  out["scope"] = scope;
  // The id to go on with is the stored attempt's, which after a resume may differ from the one the
  // caller sent. A blocked caller gets null, since the intent in the outcome is the one that holds
  // the record, not its own.
  out["id"] = outcome.result == OpenResult::blocked ? Json(nullptr) : Json(outcome.intent.id);
  // A fresh attempt has nothing outstanding; for the other outcomes the caller sees the stored
  // intent, including its arguments.
  out["outstanding"] =
      outcome.result == OpenResult::started ? Json(nullptr) : write_intent_json(outcome.intent);
  return out;
}

commands::Outcome open_write_intent_command(commands::Call& call) {
  MIREVAST_TRY(const std::string id, commands::required_text(call, "id"));
  MIREVAST_TRY(const std::string kind, commands::required_text(call, "kind"));
  MIREVAST_TRY(const std::string target, commands::required_text(call, "target"));
  // Only the presence of the key is tested here, because the value may be JSON of any shape and
  // required_text would not fit it.
  if (!call.args.contains("arguments")) {
    return commands::refusal(commands::argument_refusal("arguments", commands::ArgFault::missing));
  }
  MIREVAST_TRY(check_write_kind(kind));
  // An empty id would become a record's key that every later attempt resumes on.
  if (base::trim_white_space(id).empty()) {
    // Trimming serves this test alone: an id with spaces around it is stored as sent and differs
    // from the same id without them.
    return std::unexpected(WriteIntentError{WriteIntentError::Kind::blank_id, ""});
  }
  MIREVAST_TRY(const std::string scope, current_intent_scope(call));
  // The store compares arguments as text to tell a repeated request from a different one, so every
  // open has to go through this same conversion.
  const std::string arguments = canonical_arguments(call.args["arguments"]);
  MIREVAST_TRY(const OpenOutcome outcome, commands::with_connection(call, [&](sqlite3* db) {
                 return from_store(open_write_intent(db, scope, id, kind, target, arguments));
               }));
  // Example: an attempt "b2" was blocked and stored as refused. Opened again with the same data
  // once the record is free, it comes back as taken with equal fields, and the caller gets
  // intent_closed with the status "refused". If "b2" had been stored for another target, the
  // answer would be id_taken.
  if (outcome.result == OpenResult::taken) {
    // The same record's attempt, refused since, is closed; anything else is another attempt.
    const bool same_record = outcome.intent.scope == scope && outcome.intent.kind == kind &&
                             outcome.intent.target == target &&
                             outcome.intent.arguments == arguments;
    return std::unexpected(
        same_record ? WriteIntentError{WriteIntentError::Kind::intent_closed, outcome.intent.status}
                    : WriteIntentError{WriteIntentError::Kind::id_taken, id});
  }
  return open_intent_json(outcome, scope);
}

commands::Outcome unresolved_write_intent_command(commands::Call& call) {
  MIREVAST_TRY(const std::string kind, commands::required_text(call, "kind"));
  MIREVAST_TRY(const std::string target, commands::required_text(call, "target"));
  MIREVAST_TRY(check_write_kind(kind));
  MIREVAST_TRY(const std::string scope, current_intent_scope(call));
  // The query asks for pending rows whether or not they block, so attempts that were passed over
  // and attempts of the agent are listed too.
  MIREVAST_TRY(const auto intents, commands::with_connection(call, [&](sqlite3* db) {
                 return from_store(unresolved_for_record(db, scope, kind, target));
               }));
  Json out = Json::array();
  for (const WriteIntent& intent : intents) {
    out.push_back(write_intent_json(intent));
  }
  return out;
}

commands::Outcome settle_write_intent_command(commands::Call& call) {
  MIREVAST_TRY(const std::string id, commands::required_text(call, "id"));
  MIREVAST_TRY(const std::string result_id, commands::required_text(call, "resultId"));
  // After an account switch this ends the command with other_account, and the intent in the
  // earlier account stays as it was.
  MIREVAST_TRY(const std::string scope, caller_scope(call));
  MIREVAST_TRY(commands::with_connection(
      call, [&](sqlite3* db) { return settle_intent(db, scope, id, result_id); }));
  // Null stands for success; an intent that could not be settled has already left as an error.
  return Json(nullptr);
}

commands::Outcome refuse_write_intent_command(commands::Call& call) {
  MIREVAST_TRY(const std::string id, commands::required_text(call, "id"));
  MIREVAST_TRY(const std::string scope, caller_scope(call));
  MIREVAST_TRY(
      commands::with_connection(call, [&](sqlite3* db) { return refuse_intent(db, scope, id); }));
  return Json(nullptr);
}

commands::Outcome supersede_write_intent_command(commands::Call& call) {
  MIREVAST_TRY(const std::string id, commands::required_text(call, "id"));
  MIREVAST_TRY(const std::string scope, caller_scope(call));
  MIREVAST_TRY(commands::with_connection(
      call, [&](sqlite3* db) { return supersede_intent(db, scope, id); }));
  return Json(nullptr);
}

// A cloud account's writes land at the hosted backend: its local rows would never be found.
commands::Outcome reconcile_write_intents_command(commands::Call& call) {
  MIREVAST_TRY(const std::string scope, current_intent_scope(call));
  MIREVAST_TRY(db::Pool* const pool, commands::database_pool(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  // The empty lookup tests as false in the reconciler, which then asks the local store.
  const WriteLookup lookup =
      scope == account::kLocalScope ? WriteLookup{} : hosted_write_lookup(*state);
  MIREVAST_TRY(const ReconcileSummary summary, reconcile_pending_intents(*pool, scope, lookup));
  return reconcile_summary_json(summary);
}

commands::Outcome find_write_result_command(commands::Call& call) {
  MIREVAST_TRY(const std::string kind, commands::required_text(call, "kind"));
  MIREVAST_TRY(const std::string id, commands::required_text(call, "id"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto found, find_write_result(*state, kind, id));
  // Null means that the search ran and found no row. A search that failed has left above as an
  // error, so the caller can tell the two apart.
  if (!found) {
    return Json(nullptr);
  }
  return Json{{"id", *found}};
}

}  // namespace

// The quoted names are what callers invoke, so a rename here has to be made at the callers too.
void register_write_intent_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  registry.add({"open_write_intent", Kind::async, kOwner, false, open_write_intent_command});
  registry.add(
      {"unresolved_write_intent", Kind::async, kOwner, false, unresolved_write_intent_command});
  registry.add({"settle_write_intent", Kind::async, kOwner, false, settle_write_intent_command});
  registry.add({"refuse_write_intent", Kind::async, kOwner, false, refuse_write_intent_command});
  registry.add(
      {"supersede_write_intent", Kind::async, kOwner, false, supersede_write_intent_command});
  registry.add(
      {"reconcile_write_intents", Kind::async, kOwner, false, reconcile_write_intents_command});
  registry.add({"find_write_result", Kind::async, kOwner, false, find_write_result_command});
}

}  // namespace mirevast::write_intents
