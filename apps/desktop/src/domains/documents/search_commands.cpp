/*
 * Answers the archive's read commands. The handlers check the arguments, fetch the application
 * state, call the matching body and turn its result into JSON, while the bodies also serve callers
 * that bring their own state. A body first settles the account scope and then borrows a connection
 * from the state's pool, so a failed scope check costs no connection. Errors are converted to
 * CommandError on the way out.
 */
#include "domains/documents/search_commands.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "commands/args.hpp"
#include "db/pool.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/documents/passage_lookup.hpp"
#include "domains/documents/source_error_commands.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::documents {

namespace {

constexpr auto kOwner = commands::Subsystem::documents;

using commands::CommandError;

// The scope is passed on to the queries, which is what confines them to one account; an account
// error becomes the command's failure.
std::expected<std::string, CommandError> search_document_scope(runtime::AppState& state) {
  return base::map_error(
      account::require_write_scope(state),
      [](const account::AccountError& error) { return account::to_failure(error); });
}

// Runs the archive's reads on one connection of the pool; a failure is shown as the archive's
// database text.
template <typename Read>
auto on_connection(runtime::AppState& state, Read read)
    -> std::expected<typename std::invoke_result_t<Read, sqlite3*>::value_type, CommandError> {
  // The connection is held until this function returns, so read must finish its work with the raw
  // handle and not keep it in its result.
  auto connection = state.pool->acquire();
  if (!connection) {
    return std::unexpected(to_failure(source_error(connection.error())));
  }
  return base::map_error(read(connection->get()),
                         [](const SourceError& error) { return to_failure(error); });
}

// Arguments are checked before the state is asked for, so a call without a query fails on that
// first.
commands::Outcome search_documents_command(commands::Call& call) {
  MIREVAST_TRY(const std::string query, commands::required_text(call, "query"));
  MIREVAST_TRY(const std::optional<std::int64_t> limit, commands::optional_int(call, "limit"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const PassageSearch search, search_documents_body(*state, query, limit));
  return passage_search_json(search);
}

commands::Outcome document_passage_command(commands::Call& call) {
  MIREVAST_TRY(const std::string id, commands::required_text(call, "id"));
  MIREVAST_TRY(const std::int64_t ordinal, commands::required_int(call, "ordinal"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const std::optional<PassageHit> hit, document_passage_body(*state, id, ordinal));
  // A passage that does not exist is a successful answer of JSON null, not an error, so callers
  // have to test for it.
  return hit ? passage_hit_json(*hit) : Json(nullptr);
}

commands::Outcome document_mentions_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const DocumentMentions mentions, document_mentions_body(*state));
  return document_mentions_json(mentions);
}

}  // namespace

// The limit is pulled into range instead of being refused: none given means 10, 0 or -5 becomes 1,
// and 500 becomes 50.
std::expected<PassageSearch, CommandError> search_documents_body(
    runtime::AppState& state, std::string_view query, std::optional<std::int64_t> limit) {
  MIREVAST_TRY(const std::string scope, search_document_scope(state));
  const std::int64_t rows =
      std::clamp(limit.value_or(kDefaultSearchLimit), std::int64_t{1}, kMostSearchHits);
  // Capturing by reference is fine here, because on_connection runs the lambda before this
  // function returns.
  return on_connection(state, [&](sqlite3* db) { return find_passages(db, scope, query, rows); });
}

std::expected<std::optional<PassageHit>, CommandError> document_passage_body(
    runtime::AppState& state, std::string_view source_id, std::int64_t ordinal) {
  MIREVAST_TRY(const std::string scope, search_document_scope(state));
  // on_connection does not fit here: it maps a SourceError, while get_passage fails with a
  // DbError, which goes through commands::to_failure.
  auto connection = state.pool->acquire();
  if (!connection) {
    return std::unexpected(commands::to_failure(connection.error()));
  }
  return base::map_error(get_passage(connection->get(), scope, source_id, ordinal),
                         [](const db::DbError& error) { return commands::to_failure(error); });
}

std::expected<DocumentMentions, CommandError> document_mentions_body(runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, search_document_scope(state));
  return on_connection(state, [&](sqlite3* db) { return find_document_mentions(db, scope); });
}

// Callers reach the handlers by these names, so renaming one breaks them. The handlers are
// file-local, and this is where they become reachable from outside.
void register_search_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  registry.add({"search_documents", Kind::async, kOwner, false, search_documents_command});
  registry.add({"document_passage", Kind::async, kOwner, false, document_passage_command});
  registry.add({"document_mentions", Kind::async, kOwner, false, document_mentions_command});
}

}  // namespace mirevast::documents
