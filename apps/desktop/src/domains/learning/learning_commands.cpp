/*
 * Answers the front end's requests to list, inspect, confirm and refuse learnings. Each handler
 * reads its arguments, then hands in_scope a lambda that gets a connection and the account scope,
 * calls one operation and turns the result into JSON. Rejecting and forgetting share one handler
 * and differ only in the reason they pass.
 */
#include "domains/learning/learning_commands.hpp"

#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/with_connection.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/learning/learning_error_commands.hpp"
#include "domains/learning/learning_operations.hpp"

namespace mirevast::learning {

namespace {

constexpr auto kOwner = commands::Subsystem::memory_mirror;

// The scope first, then the one operation on a borrowed connection.
template <typename Work>
commands::Outcome in_scope(commands::Call& call, Work work) {
  // Either step ends the command on failure, so no connection is borrowed for a call that has no
  // state or no account scope.
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const std::string scope, account::require_memory_scope(*state));
  // The lambda holds scope by reference, which is fine because the outcome is returned only once
  // the work is done.
  return commands::with_connection(call, [&](sqlite3* db) { return work(db, scope); });
}

commands::Outcome list_learning_command(commands::Call& call) {
  // The return type is spelled out in these lambdas because the body returns either a
  // LearningError, through MIREVAST_TRY, or a Json.
  return in_scope(call,
                  [](sqlite3* db, std::string_view scope) -> std::expected<Json, LearningError> {
                    MIREVAST_TRY(const auto learnings, list_learning(db, scope));
                    // Starts as an array, so an account without learnings gets [] and not null.
                    Json out = Json::array();
                    for (const LearningCandidate& learning : learnings) {
                      out.push_back(candidate_json(learning));
                    }
                    return out;
                  });
}

commands::Outcome learning_evidence_command(commands::Call& call) {
  // Read before in_scope, so a call without a usable id fails before the account or the database
  // is touched.
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  return in_scope(call,
                  [&](sqlite3* db, std::string_view scope) -> std::expected<Json, LearningError> {
                    MIREVAST_TRY(const CandidateEvidence found, learning_evidence(db, scope, id));
                    return candidate_with_evidence_json(found.candidate, found.evidence);
                  });
}

commands::Outcome confirm_learning_command(commands::Call& call) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  return in_scope(
      call, [&](sqlite3* db, std::string_view scope) -> std::expected<Json, LearningError> {
        // The operation hands back the learning as it now stands, so the front end can show it
        // without asking again.
        MIREVAST_TRY(const LearningCandidate confirmed, confirm_learning(db, scope, id));
        return candidate_json(confirmed);
      });
}

commands::Outcome refuse_learning_command(commands::Call& call, RefusalReason because) {
  MIREVAST_TRY(const std::int64_t id, commands::required_int(call, "id"));
  return in_scope(call,
                  [&](sqlite3* db, std::string_view scope) -> std::expected<Json, LearningError> {
                    MIREVAST_TRY(refuse_learning(db, scope, id, because));
                    // Success carries no data: the caller learns of a refusal that failed through
                    // the error alone.
                    return Json(nullptr);
                  });
}

}  // namespace

void register_learning_commands(commands::CommandRegistry& registry) {
  registry.add({"list_learning", commands::Kind::async, kOwner, false, list_learning_command});
  registry.add(
      {"learning_evidence", commands::Kind::async, kOwner, false, learning_evidence_command});
  registry.add(
      {"confirm_learning", commands::Kind::async, kOwner, false, confirm_learning_command});
  // The registry calls a handler with the call alone, so this lambda and the next fix the reason.
  registry.add({"reject_learning", commands::Kind::async, kOwner, false, [](commands::Call& call) {
                  return refuse_learning_command(call, RefusalReason::rejected);
                }});
  registry.add({"forget_learning", commands::Kind::async, kOwner, false, [](commands::Call& call) {
                  return refuse_learning_command(call, RefusalReason::forgotten);
                }});
}

}  // namespace mirevast::learning
