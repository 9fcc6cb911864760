// The ownership list against the finished schema: it names every table once, its conditions
// run with one bound scope, and deleting one account's rows in its order needs no cascade.

#include "db/table_ownership.hpp"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "db/statement.hpp"
#include "support/test_database.hpp"

namespace mirevast::db {
namespace {

using testing::TestDatabase;

// The tests walk the list given by ownership() over a migrated database: they compare its names
// with the schema, prepare each account entry's condition as a DELETE, hold its order against the
// foreign keys and finally run the deletions for one scope. The tables read here leave out
// SQLite's sequence table and the migration record. If preparing or stepping fails, the set comes
// back incomplete and the comparison with the list shows it.
std::set<std::string> schema_tables(TestDatabase& db) {
  std::set<std::string> tables;
  auto stmt = Statement::prepare(db.handle(),
                                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                 "NOT IN ('sqlite_sequence', 'schema_migrations')");
  while (stmt && stmt->step().value_or(false)) {
    tables.insert(stmt->column_text(0));
  }
  return tables;
}

TEST(TableOwnership, NamesEveryTableOfTheSchemaOnce) {
  TestDatabase db(testing::migrated_template());
  std::set<std::string> listed;
  for (const auto& entry : ownership()) {
    // insert() answers false for a name already in the set. The comparison of sets below could not
    // reveal a table listed twice.
    EXPECT_TRUE(listed.insert(std::string(entry.table)).second) << entry.table;
  }
  // Equality works in both directions: a table missing from the list fails, and so does an entry
  // whose table no longer exists.
  EXPECT_EQ(listed, schema_tables(db));
  EXPECT_EQ(find_ownership("roles")->kind, OwnershipKind::device);
  // A table that is not listed yields a null pointer, so a caller must check before reading the
  // entry.
  EXPECT_EQ(find_ownership("schema_migrations"), nullptr);
}

TEST(TableOwnership, EveryConditionTakesOneBoundScope) {
  TestDatabase db(testing::migrated_template());
  for (const auto& entry : ownership()) {
    if (entry.kind != OwnershipKind::account) {
      continue;
    }
    // Table name and condition are joined into the SQL because only values can be bound. Preparing
    // compiles the statement against the schema without running it, so an unknown column fails
    // here and no row is deleted.
    auto stmt = Statement::prepare(db.handle(), "DELETE FROM " + std::string(entry.table) +
                                                    " WHERE " + std::string(entry.text));
    ASSERT_TRUE(stmt) << entry.table << ": " << stmt.error().message;
    // The deletion further down binds index 1 and nothing else; a second parameter would stay
    // NULL.
    EXPECT_EQ(stmt->parameter_count(), 1) << entry.table;
    EXPECT_TRUE(count_account_rows(db.handle(), entry, "local")) << entry.table;
  }
}

// Device-level entries are never walked for deletion, so the order matters among the
// account-owned ones: each comes before every table it references.
TEST(TableOwnership, AccountTablesComeBeforeTheTablesTheyReference) {
  TestDatabase db(testing::migrated_template());
  std::map<std::string, std::size_t> position;
  for (std::size_t i = 0; i < ownership().size(); ++i) {
    // Positions count over the whole list, device entries included, so an account table must also
    // precede a device table it references.
    position[std::string(ownership()[i].table)] = i;
  }
  for (const auto& entry : ownership()) {
    if (entry.kind != OwnershipKind::account) {
      continue;
    }
    auto fks = Statement::prepare(db.handle(), "SELECT \"table\" FROM pragma_foreign_key_list('" +
                                                   std::string(entry.table) + "')");
    ASSERT_TRUE(fks);
    while (fks->step().value_or(false)) {
      const std::string parent = fks->column_text(0);
      // A table that references itself cannot come before itself, so that key is left out.
      if (parent != entry.table) {
        // A child at index 3 with its parent at 7 passes. A parent missing from the map would read
        // as 0, and since no index is below 0 the check would fail.
        EXPECT_LT(position[std::string(entry.table)], position[parent])
            << entry.table << " references " << parent;
      }
    }
  }
}

// One account's money records, bookings and TradingView data; ids are kept apart per scope.
std::string rows_of_scope(const std::string& scope, int base) {
  // The base serves as the id of each row that gets an explicit one and as the link between them:
  // base 2 gives payout 2, bank transaction 2 and invoice R-2 paid by that transaction. Calls on
  // the same database therefore need different bases. Parents are inserted before the rows that
  // point to them.
  const std::string id = std::to_string(base);
  return "INSERT INTO payouts (id, organization_id, occurred_on, amount_cents, scope) VALUES (" +
         id + ", 1, '2024-01-01', 100, '" + scope +
         "');"
         "INSERT INTO bank_imports (id, organization_id, original_filename, storage_path, format, "
         "scope) VALUES (" +
         id + ", 1, 'k.csv', 'bank_imports/k.csv', 'csv', '" + scope +
         "');"
         "INSERT INTO bank_transactions (id, organization_id, bank_import_id, occurred_on, "
         "description, amount_cents, direction, scope) VALUES (" +
         id + ", 1, " + id + ", '2024-01-02', 'Zahlung R-" + id + "', 119, 'income', '" + scope +
         "');"
         "INSERT INTO invoices (id, organization_id, invoice_number, issued_on, customer_name, "
         "subtotal_cents, tax_cents, total_cents, payout_id, scope) VALUES (" +
         id + ", 1, 'R-" + id + "', '2024-01-01', 'A', 100, 19, 119, " + id + ", '" + scope +
         "');"
         "INSERT INTO invoice_items (invoice_id, description, unit_price_cents, line_total_cents) "
         "VALUES (" +
         id +
         ", 'x', 100, 100);"
         "INSERT INTO invoice_payments (invoice_id, paid_on, amount_cents, bank_transaction_id) "
         "VALUES (" +
         id + ", '2024-01-02', 119, " + id + ");";
}

// Only the connection carries a scope. The event and the bar name the connection, and the
// imbalance names just the bar, so its owner can be found only through the rows above it.
constexpr const char* kTradingViewOfLocal = R"(
INSERT INTO tradingview_connections (id, organization_id, relay_base_url, integration_id, scope)
  VALUES (1, 1, 'https://relay.invalid', 'int-1', 'local');
INSERT INTO tradingview_events (id, connection_id, relay_event_id, relay_seq_id, symbol, timeframe,
                                fired_at, raw_payload)
  VALUES (1, 1, 'ev-1', 1, 'ES', '5m', '2024-01-01T10:00:00Z', '{}');
INSERT INTO footprint_bars (id, connection_id, event_id, symbol, timeframe, bar_timestamp, data_quality)
  VALUES (1, 1, 1, 'ES', '5m', '2024-01-01T10:00:00Z', 'ok');
INSERT INTO footprint_imbalances (footprint_bar_id, side, price_level) VALUES (1, 'buy', 4800.25);
)";

TEST(TableOwnership, DeletingOneAccountInListOrderLeavesTheOthers) {
  TestDatabase db(testing::migrated_template());
  db.exec(rows_of_scope("local", 1) + rows_of_scope("cloud:org-7", 2) +
          rows_of_scope("unattributed", 3) + kTradingViewOfLocal);

  // The list order matters twice: a row must go before the one it references, and a condition that
  // finds the scope through a parent needs that parent to be still there.
  for (const auto& entry : ownership()) {
    if (entry.kind != OwnershipKind::account) {
      continue;
    }
    auto stmt = Statement::prepare(db.handle(), "DELETE FROM " + std::string(entry.table) +
                                                    " WHERE " + std::string(entry.text));
    ASSERT_TRUE(stmt);
    // SQLite numbers bound parameters from 1.
    stmt->bind_text(1, "local");
    ASSERT_TRUE(stmt->run()) << entry.table;
  }

  for (const char* table : {"invoices", "payouts", "bank_transactions", "bank_imports"}) {
    // Ids 2 and 3 remain, and sorted by id their scopes read "cloud:org-7,unattributed".
    EXPECT_EQ(db.text(std::string("SELECT group_concat(scope, ',') FROM (SELECT scope FROM ") +
                      table + " ORDER BY id)"),
              "cloud:org-7,unattributed")
        << table;
  }
  // Items have no scope of their own: of three, one per invoice, only the one of the local invoice
  // goes.
  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM invoice_items"), 2);
  EXPECT_EQ(
      db.text("SELECT group_concat(bank_transaction_id) FROM (SELECT bank_transaction_id FROM "
              "invoice_payments ORDER BY id)"),
      "2,3");
  EXPECT_EQ(db.integer("SELECT (SELECT COUNT(*) FROM tradingview_connections) + (SELECT COUNT(*) "
                       "FROM footprint_bars) + (SELECT COUNT(*) FROM footprint_imbalances)"),
            0);
  EXPECT_EQ(db.text("PRAGMA foreign_key_check"), "");
}

TEST(TableOwnership, CountsOnlyTablesWithRowsWithoutOwner) {
  TestDatabase db(testing::migrated_template());
  // A fresh database holds the seeded example template, which is nobody's older entry.
  auto fresh = count_unattributed_rows(db.handle());
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(fresh->empty());

  db.exec(rows_of_scope("unattributed", 1) + rows_of_scope("unattributed", 2) +
          rows_of_scope("local", 3) +
          "UPDATE outreach_templates SET body = 'Hallo [Name], eigene Worte', updated_at = "
          "datetime(created_at, '+1 day') WHERE id = 1;"
          "INSERT INTO outreach_templates (organization_id, name, body) VALUES (1, 'Eigene', 'x')");
  // The two unattributed sets give the twos for invoices, payouts and imports, and the local set
  // is not counted. The templates are the edited example and the one inserted without a scope. The
  // two unattributed bank transactions get no entry of their own in the expected text.
  auto counts = count_unattributed_rows(db.handle());
  ASSERT_TRUE(counts);
  std::string listed;
  // The labels are joined in the order returned, so that order is part of the expectation.
  for (const auto& [label, count] : *counts) {
    listed += std::string(label) + "=" + std::to_string(count) + " ";
  }
  // Once edited, the example was someone's.
  EXPECT_EQ(listed, "Rechnungen=2 Auszahlungen=2 Kontoauszug-Importe=2 Nachrichtenvorlagen=2 ");
}

}  // namespace
}  // namespace mirevast::db
