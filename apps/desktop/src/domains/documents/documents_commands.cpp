#include "domains/documents/documents_commands.hpp"

#include "base/try.hpp"
#include "commands/with_connection.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/documents/document_audit.hpp"
#include "domains/documents/documents_being_read.hpp"
#include "domains/documents/import_commands.hpp"
#include "domains/documents/source_error_commands.hpp"
#include "domains/documents/source_store.hpp"
#include "domains/documents/version_chain.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::documents {

namespace {

constexpr auto kOwner = commands::Subsystem::documents;

// Every document command acts for the account new data is stamped with; content without a
// known owner is never shown or changed.
commands::Arg<std::string> document_scope(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(std::string scope, account::require_write_scope(*state));
  return scope;
}

Json sources_json(const std::vector<Source>& sources) {
  Json out = Json::array();
  for (const Source& source : sources) {
    out.push_back(source_json(source));
  }
  return out;
}

// The record with whether this run is reading it now: its state is then the step before.
Json current_source_json(runtime::AppState& state, const Source& source) {
  Json record = source_json(source);
  record["reading"] = being_read(state, source.id);
  return record;
}

commands::Outcome list_documents_command(commands::Call& call) {
  MIREVAST_TRY(const std::string scope, document_scope(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const auto sources, commands::with_connection(
                                       call, [&](sqlite3* db) { return list_sources(db, scope); }));
  Json out = Json::array();
  for (const Source& source : sources) {
    out.push_back(current_source_json(*state, source));
  }
  return out;
}

// An unknown id, or another account's, cannot become readable by retrying: it gets the
// archive's own text instead of the database one.
commands::Arg<Source> requested_source(sqlite3* db, std::string_view id, std::string_view scope) {
  auto source = get_source(db, id, scope);
  if (!source && source.error().kind == db::DbErrorKind::row_not_found) {
    return std::unexpected(commands::Failure(document_lookup_error(source.error())));
  }
  if (!source) {
    return std::unexpected(commands::Failure(source.error()));
  }
  return std::move(*source);
}

commands::Outcome document_detail_command(commands::Call& call) {
  MIREVAST_TRY(const std::string id, commands::required_text(call, "id"));
  MIREVAST_TRY(const std::string scope, document_scope(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(db::Pool* const pool, commands::database_pool(call));
  MIREVAST_TRY(auto connection, pool->acquire());
  sqlite3* const db = connection.get();
  MIREVAST_TRY(const Source source, requested_source(db, id, scope));
  MIREVAST_TRY(const auto arrivals, source_arrivals(db, scope, id));
  Json arrivals_json = Json::array();
  for (const SourceArrival& arrival : arrivals) {
    arrivals_json.push_back(source_arrival_json(arrival));
  }
  const std::int64_t passages = count_passages(db, id);
  // The versions only enrich the answer: a failed walk shows none.
  const auto versions = version_chain(db, scope, id);
  return Json{{"source", current_source_json(*state, source)},
              {"arrivals", std::move(arrivals_json)},
              {"passages", passages},
              {"versions", versions ? sources_json(*versions) : Json::array()}};
}

commands::Outcome delete_document_command(commands::Call& call) {
  MIREVAST_TRY(const std::string id, commands::required_text(call, "id"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const DeletionOutcome outcome, delete_document(*state, id));
  return deletion_outcome_json(outcome);
}

}  // namespace

std::expected<DeletionOutcome, commands::CommandError> delete_document(runtime::AppState& state,
                                                                       std::string_view id) {
  auto scope = account::require_write_scope(state);
  if (!scope) {
    return std::unexpected(to_failure(scope.error()));
  }
  auto outcome = delete_source(*state.pool, state.data_dir, *scope, id);
  if (!outcome) {
    return std::unexpected(to_failure(outcome.error()));
  }
  audit_document_change(*state.pool, *scope, kDocumentDeleteAction, id, "", 0);
  return std::move(*outcome);
}

void register_documents_commands(commands::CommandRegistry& registry) {
  registry.add({"add_document", commands::Kind::async, kOwner, false, add_document_command});
  registry.add({"list_documents", commands::Kind::async, kOwner, false, list_documents_command});
  registry.add({"document_detail", commands::Kind::async, kOwner, false, document_detail_command});
  registry.add({"delete_document", commands::Kind::async, kOwner, false, delete_document_command});
}

}  // namespace mirevast::documents
