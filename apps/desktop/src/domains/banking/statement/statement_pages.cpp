/*
 * Sends a statement to the backend in pages and adds up one outcome for all of them. The first
 * page goes through create_banking_import with the fingerprint of the whole statement, and its
 * reply supplies the import id and the first counts. Later pages are inserted directly under that
 * id, and count_page adds what each wrote or skipped. The total row count is stored last, and
 * is_complete compares it when the same statement comes again, which decides whether the later
 * pages are sent once more.
 */
#include "domains/banking/statement/statement_pages.hpp"

#include <algorithm>
#include <cstdint>
#include <set>

#include "base/try.hpp"
#include "domains/banking/statement/statement_identity.hpp"
#include "domains/banking/statement/statement_rpc_row.hpp"

namespace mirevast::banking {

namespace {

// The statement's bookings as they are sent, made a page at a time: a million rows made at once
// would take gigabytes.
class Bookings {
 public:
  // Identities are made over all rows at once, since the numbering of identical rows and the
  // uniqueness of references span pages. account_ must stay declared before identities_, which is
  // built from it. The statement is held by reference and must outlive this object.
  explicit Bookings(const StatementToSend& statement)
      : statement_(statement),
        account_(statement_account(statement.file.rows)),
        identities_(booking_identities(statement.file.rows, account_)) {}

  std::size_t size() const { return identities_.size(); }
  const std::optional<std::string>& account() const { return account_; }

  // The caller keeps first + count within size(); nothing is checked here.
  std::vector<StatementRpcRow> page(std::size_t first, std::size_t count) const {
    std::vector<StatementRpcRow> rows;
    rows.reserve(count);
    for (std::size_t i = first; i < first + count; ++i) {
      rows.push_back(statement_row_to_rpc_row(statement_.file.rows[i], identities_[i],
                                              statement_.categories, account_));
    }
    return rows;
  }

 private:
  const StatementToSend& statement_;
  std::optional<std::string> account_;
  std::vector<std::string> identities_;
};

std::expected<void, cloud::CloudError> add_to(std::int64_t& count, std::size_t more) {
  // On overflow the count is left holding the wrapped sum, so the outcome is of no use after this
  // error.
  if (__builtin_add_overflow(count, static_cast<std::int64_t>(more), &count)) {
    return std::unexpected(cloud::unexpected_response("import counts beyond 64 bits"));
  }
  return {};
}

// A booking of a later page that was not written is a duplicate: proven when the bank's own
// entry reference names it, inferred when its place in the statement does.
std::expected<void, cloud::CloudError> count_page(const std::vector<StatementRpcRow>& page,
                                                  const std::vector<std::string>& written,
                                                  ImportOutcomeRow& outcome) {
  // Views into `written`, which outlives the set. Of five rows with three written, one missing
  // "ref:" and one missing "pos:", inserted grows by 3, skipped by 2, proven and inferred by 1
  // each.
  const std::set<std::string_view> stored(written.begin(), written.end());
  std::size_t inserted = 0;
  std::size_t proven = 0;
  std::size_t inferred = 0;
  for (const StatementRpcRow& row : page) {
    if (stored.contains(row.booking_identity)) {
      ++inserted;
    } else {
      ++(row.booking_identity.starts_with("ref:") ? proven : inferred);
    }
    // Stays true only while every row names an account; one row without turns it false for good.
    outcome.account_stated = outcome.account_stated && !row.account_key.empty();
  }
  MIREVAST_TRY(add_to(outcome.inserted, inserted));
  MIREVAST_TRY(add_to(outcome.duplicates_skipped, proven + inferred));
  MIREVAST_TRY(add_to(outcome.proven_duplicates, proven));
  return add_to(outcome.inferred_duplicates, inferred);
}

std::expected<void, cloud::CloudError> send_later_pages(const cloud::CloudSettings& settings,
                                                        std::string_view access_token,
                                                        const Bookings& bookings,
                                                        ImportOutcomeRow& outcome,
                                                        ImportProgress& progress) {
  // Starts at the second page, the first having gone with the import itself. If pages held 1000
  // rows, a statement of 2500 would send 1000 and then 500 here.
  for (std::size_t first = kImportPageRows; first < bookings.size(); first += kImportPageRows) {
    const auto page = bookings.page(first, std::min(kImportPageRows, bookings.size() - first));
    Json rows = Json::array();
    for (const StatementRpcRow& row : page) {
      rows.push_back(statement_row_to_table_json(row, outcome.import_id));
    }
    // A failure returns at once and takes back none of the pages already written.
    MIREVAST_TRY(const auto written,
                 insert_new_cloud_bank_transactions(settings, access_token, std::move(rows)));
    MIREVAST_TRY(count_page(page, written, outcome));
    progress.report(ImportPhase::sending, first + page.size(), bookings.size());
  }
  return {};
}

// Whether an import the backend knew already holds every booking of the statement.
std::expected<bool, cloud::CloudError> is_complete(const cloud::CloudSettings& settings,
                                                   std::string_view access_token,
                                                   const ImportOutcomeRow& outcome,
                                                   std::size_t rows) {
  // A new import cannot hold the later pages yet, so the request is spared.
  if (!outcome.already_imported) {
    return false;
  }
  MIREVAST_TRY(const auto import,
               fetch_cloud_bank_import(settings, access_token, outcome.import_id));
  // An import that is not found, or whose count differs, is treated as incomplete, and its later
  // pages are sent again.
  return import && import->row_count == static_cast<std::int64_t>(rows);
}

}  // namespace

std::expected<ImportOutcomeRow, cloud::CloudError> send_statement_in_pages(
    const cloud::CloudSettings& settings, std::string_view access_token,
    const StatementToSend& statement, ImportProgress& progress) {
  const Bookings bookings(statement);
  const std::size_t total = bookings.size();
  const std::size_t first_page = std::min(total, kImportPageRows);
  Json transactions = Json::array();
  for (const StatementRpcRow& row : bookings.page(0, first_page)) {
    transactions.push_back(statement_row_to_rpc_json(row));
  }
  // The fingerprint covers all rows, not just this page, so statements that share their first page
  // but differ later have different fingerprints.
  MIREVAST_TRY(ImportOutcomeRow outcome,
               create_banking_import(settings, access_token,
                                     {.original_filename = statement.file.original_filename,
                                      .storage_path = statement.storage_path,
                                      .format = statement.file.format,
                                      .transactions = std::move(transactions),
                                      .fingerprint = statement_fingerprint(statement.file.rows,
                                                                           bookings.account())}));
  progress.report(ImportPhase::sending, first_page, total);
  // An empty statement ends here as well, with 0 equal to 0, after an import without transactions
  // was created.
  if (first_page == total) {
    return outcome;
  }
  // The reply counted the first page only; the rest is added whether or not those bookings turn
  // out to be new.
  MIREVAST_TRY(add_to(outcome.row_count, total - first_page));
  MIREVAST_TRY(const bool complete, is_complete(settings, access_token, outcome, total));
  if (complete) {
    // Known as a whole: the later bookings are the statement's own duplicates, as the first.
    MIREVAST_TRY(add_to(outcome.duplicates_skipped, total - first_page));
    MIREVAST_TRY(add_to(outcome.proven_duplicates, total - first_page));
    return outcome;
  }
  // Called once the import id is known and before any later page is written, and only if later
  // pages will be sent.
  if (statement.before_later_pages) {
    statement.before_later_pages(outcome.import_id);
  }
  MIREVAST_TRY(send_later_pages(settings, access_token, bookings, outcome, progress));
  // Must come after the last page: stored sooner, the full count would let an import broken off
  // halfway pass as complete in is_complete, and its missing bookings would never be sent.
  MIREVAST_TRY(set_cloud_bank_import_row_count(settings, access_token, outcome.import_id,
                                               static_cast<std::int64_t>(total)));
  return outcome;
}

}  // namespace mirevast::banking
