#pragma once
// The banking domain's SQL on the local database: the account's imports and bookings, the
// device's categories, the writes of a statement import and the correction of one booking's
// category. Every read binds the one local organisation; imports and transactions are the
// account's by their scope. Date ranges compare "YYYY-MM-DD" texts, both ends included.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/list_window.hpp"
#include "db/db_error.hpp"
#include "domains/banking/banking_records.hpp"

namespace mirevast::banking {

// Newest first.
std::expected<std::vector<BankImportRecord>, db::DbError> load_bank_imports(sqlite3* db,
                                                                            std::string_view scope);

// Oldest booking first, those of one day by id.
std::expected<std::vector<BankTransactionRecord>, db::DbError> load_bank_transactions_in_range(
    sqlite3* db, std::string_view scope, std::string_view from, std::string_view to);

// The same bookings, or the window of them, as the JSON text of a list of their
// bank_transaction_json objects, written straight from the rows: a list of a hundred thousand
// built as records and values first costs several times its read.
std::expected<std::string, db::DbError> bank_transactions_json_text(
    sqlite3* db, std::string_view scope, std::string_view from, std::string_view to,
    const std::optional<base::ListWindow>& window = std::nullopt);

// How many bookings the range holds.
std::expected<std::int64_t, db::DbError> count_bank_transactions_in_range(sqlite3* db,
                                                                          std::string_view scope,
                                                                          std::string_view from,
                                                                          std::string_view to);

// A page of those bookings with the number the range holds, from one read of the database.
std::expected<base::ListPageText, db::DbError> bank_transactions_page_text(
    sqlite3* db, std::string_view scope, std::string_view from, std::string_view to,
    const base::ListWindow& window);

// The cents of one direction ("income" or "expense") in the range; 0 when none matches.
std::expected<std::int64_t, db::DbError> sum_bank_transactions_in_range(sqlite3* db,
                                                                        std::string_view scope,
                                                                        std::string_view direction,
                                                                        std::string_view from,
                                                                        std::string_view to);

// The category chosen by hand (certainty 100) when the booking is the account's and the
// category belongs to the booking's organisation; the number of rows changed (0 or 1).
std::expected<int, db::DbError> update_transaction_category(sqlite3* db,
                                                            std::int64_t transaction_id,
                                                            std::int64_t category_id,
                                                            std::string_view scope);

// By name, byte order; the same for every account.
std::expected<std::vector<TransactionCategoryRecord>, db::DbError> load_transaction_categories(
    sqlite3* db);

// The id of the category with exactly this name.
std::expected<std::optional<std::int64_t>, db::DbError> category_id_named(sqlite3* db,
                                                                          std::string_view name);

struct NewBankImport {
  std::string_view original_filename;
  std::string_view storage_path;
  std::string_view format;
  std::int64_t row_count = 0;
  std::string_view source_id;
  std::string_view scope;
};

std::expected<std::int64_t, db::DbError> insert_bank_import(sqlite3* db,
                                                            const NewBankImport& import);

// Row-not-found when there is none.
std::expected<BankImportRecord, db::DbError> get_bank_import(sqlite3* db, std::int64_t id);

// Whether the import belongs to the account.
std::expected<bool, db::DbError> import_in_scope(sqlite3* db, std::int64_t id,
                                                 std::string_view scope);

struct NewBankTransaction {
  std::int64_t bank_import_id = 0;
  std::string_view occurred_on;
  std::string_view description;
  std::int64_t amount_cents = 0;
  bool outgoing = false;
  std::optional<std::int64_t> category_id;
  std::int64_t category_confidence_pct = 0;
  std::string_view scope;
  // Which of the statement's identical bookings this is, from 1 in file order.
  std::int64_t occurrence = 1;
};

// A hosted import whose later pages are on their way, noted for the account until they are in.
std::expected<void, db::DbError> note_unfinished_cloud_import(sqlite3* db, std::string_view scope,
                                                              std::string_view import_id);
std::expected<void, db::DbError> forget_unfinished_cloud_import(sqlite3* db, std::string_view scope,
                                                                std::string_view import_id);
// The ids the account has noted.
std::expected<std::vector<std::string>, db::DbError> unfinished_cloud_import_ids(
    sqlite3* db, std::string_view scope);

// Prepared once for a whole statement.
class TransactionInserter {
 public:
  static std::expected<TransactionInserter, db::DbError> prepare(sqlite3* db);

  // False when the account already holds this booking (the same occurrence of it).
  std::expected<bool, db::DbError> insert(const NewBankTransaction& transaction);

 private:
  TransactionInserter(sqlite3* db, db::Statement stmt) : db_(db), stmt_(std::move(stmt)) {}
  sqlite3* db_;
  db::Statement stmt_;
};

}  // namespace mirevast::banking
