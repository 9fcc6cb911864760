/*
 * Tracks hosted imports from two sides: a database note, which outlives the process, and a set of
 * ids in BankingService, which does not. begin_later_pages adds an id to both, finished removes
 * the note, and the destructor removes the id from the set. An id that is noted but missing from
 * the set counts as cut off. The set is shared, so the code here touches it only under
 * sending_mutex.
 */
#include "domains/banking/unfinished_cloud_imports.hpp"

#include <mutex>
#include <utility>

#include "base/try.hpp"
#include "cloud/organization.hpp"
#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/audit/audit_log.hpp"
#include "domains/banking/banking_cloud.hpp"
#include "domains/banking/banking_service.hpp"
#include "domains/banking/banking_store.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::banking {

namespace {

constexpr std::string_view kTarget = "mirevast::banking";

template <typename Write>
void write_note(runtime::AppState& state, std::string_view what, Write write) {
  // Failing to get a connection is folded into the same result type as a failed write, so one
  // warning covers both.
  auto connection = state.pool->acquire();
  auto written = connection ? write(connection->get())
                            : std::expected<void, db::DbError>(std::unexpected(connection.error()));
  if (!written) {
    logging::warn(kTarget, "unfinished cloud import not " + std::string(what),
                  {{"error", written.error().message}});
  }
}

}  // namespace

std::string cloud_import_scope(const CloudAccount& account) {
  // Looked up for the import a moment before, so this is answered from the lookup's cache.
  const auto organization =
      cloud::resolve_cloud_organization(account.access_token, account.settings);
  // Without an organisation the device scope stands in, so list_cloud_bank_imports then looks for
  // notes under that scope instead of failing.
  return organization ? account::scope_for(*organization) : std::string(audit::kDeviceScope);
}

UnfinishedImport::UnfinishedImport(runtime::AppState& state, std::string scope)
    : state_(state), scope_(std::move(scope)) {}

UnfinishedImport::~UnfinishedImport() {
  BankingService& service = state_.service<BankingService>();
  const std::lock_guard lock(service.sending_mutex);
  for (const std::string& id : held_) {
    // Removes one entry for each id this object added, by iterator rather than by key.
    service.sending.erase(service.sending.find(id));
  }
}

void UnfinishedImport::begin_later_pages(std::string_view import_id) {
  {
    // Held first, noted second: in the other order a listing between the two steps would find a
    // note without a holder and report the import as cut off. The inner block frees the mutex
    // before the database is used.
    BankingService& service = state_.service<BankingService>();
    const std::lock_guard lock(service.sending_mutex);
    service.sending.emplace(import_id);
  }
  held_.emplace_back(import_id);
  write_note(state_, "noted",
             [&](sqlite3* db) { return note_unfinished_cloud_import(db, scope_, import_id); });
}

// Only the note goes here; the id stays in the sending set until the destructor runs, so the
// listing shows the import as running until then.
void UnfinishedImport::finished(std::string_view import_id) {
  write_note(state_, "forgotten",
             [&](sqlite3* db) { return forget_unfinished_cloud_import(db, scope_, import_id); });
}

std::expected<std::set<std::string>, BankingError> cut_off_cloud_imports(runtime::AppState& state,
                                                                         std::string_view scope) {
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(const auto noted, from_result(unfinished_cloud_import_ids(connection.get(), scope)));
  BankingService& service = state.service<BankingService>();
  const std::lock_guard lock(service.sending_mutex);
  std::set<std::string> cut;
  for (const std::string& id : noted) {
    if (!service.sending.contains(id)) {
      cut.insert(id);
    }
  }
  return cut;
}

std::expected<std::vector<Json>, BankingError> list_cloud_bank_imports(
    runtime::AppState& state, const CloudAccount& account) {
  MIREVAST_TRY(const auto rows,
               from_result(fetch_cloud_bank_imports(account.settings, account.access_token)));
  MIREVAST_TRY(const auto cut, cut_off_cloud_imports(state, cloud_import_scope(account)));
  std::vector<Json> listed = map_bank_import_rows(rows);
  // cut_off_cloud_imports locks the same mutex itself, so it has to return before this lock is
  // taken.
  BankingService& service = state.service<BankingService>();
  const std::lock_guard lock(service.sending_mutex);
  for (Json& record : listed) {
    const std::string id = record["id"].get<std::string>();
    record["incomplete"] = cut.contains(id);
    // Its later pages are on their way: the row counts only those in so far.
    record["running"] = service.sending.contains(id);
  }
  return listed;
}

}  // namespace mirevast::banking
