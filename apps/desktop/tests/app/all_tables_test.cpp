// Every part's tables against the finished schema: the joined list names every table once, each
// account's table is exported or says why not, its condition runs with one bound scope, and
// deleting one account's rows in the order the schema's references give needs no cascade.

#include "app/all_tables.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "db/statement.hpp"
#include "support/test_database.hpp"

namespace mirevast::db {
namespace {

using testing::TestDatabase;

// Reads the table names from the migrated database itself, so the declarations are compared with
// what the migrations really made. The shadow tables of a virtual table stand in sqlite_master as
// ordinary tables and are therefore in this set too. The two names left out are bookkeeping, not
// data. A failed prepare gives an empty set, which the comparison then shows as a mismatch.
std::set<std::string> schema_tables(TestDatabase& db) {
  std::set<std::string> tables;
  auto stmt = Statement::prepare(db.handle(),
                                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                 "NOT IN ('sqlite_sequence', 'schema_migrations')");
  // An error while stepping ends the loop just as the last row does.
  while (stmt && stmt->step().value_or(false)) {
    tables.insert(stmt->column_text(0));
  }
  return tables;
}

// Keeps the joined list's order, which matters because referencing_first leaves unrelated tables
// in the order it was given.
std::vector<TableDeclaration> account_tables() {
  std::vector<TableDeclaration> account;
  std::ranges::copy_if(app::all_tables(), std::back_inserter(account),
                       [](const auto& table) { return table.kind == OwnershipKind::account; });
  return account;
}

TEST(AllTables, DeclareEveryTableOfTheSchemaOnce) {
  TestDatabase db(testing::migrated_template());
  std::set<std::string> declared;
  for (const auto& table : app::all_tables()) {
    // insert gives second == false for a name already present, so a table declared twice fails
    // here by name. The set comparison at the end could not see it, as a set swallows the
    // duplicate.
    EXPECT_TRUE(declared.insert(std::string(table.table)).second) << table.table;
    EXPECT_FALSE(table.owner.empty()) << table.table;
    EXPECT_FALSE(table.text.empty()) << table.table;
    // One declaration stands for the index table and its shadows, whose names are the table's name
    // with each suffix of kIndexShadows appended. Without them the schema's set would hold names
    // nobody declared.
    if (table.shadow_tables) {
      for (std::string_view shadow : kIndexShadows) {
        declared.insert(std::string(table.table) + std::string(shadow));
      }
    }
  }
  // Equality works in both directions: a migration that adds an undeclared table fails, and so
  // does a declaration whose table is gone.
  EXPECT_EQ(declared, schema_tables(db));
}

// A table leaves the export only with a reason, and a device's table is neither exported nor
// deleted with an account, nor counted as an account's rows; an index's shadows are the device's.
TEST(AllTables, AnAccountsTableIsExportedOrSaysWhyNot) {
  std::set<std::string> left_out;
  for (const auto& table : app::all_tables()) {
    // Reads as an implication: a table with shadow tables must be a device's table, while one
    // without them may be of either kind.
    EXPECT_TRUE(!table.shadow_tables || table.kind == OwnershipKind::device) << table.table;
    if (table.kind == OwnershipKind::device) {
      EXPECT_FALSE(table.exported()) << table.table;
      EXPECT_EQ(table.deletion, Deletion::kept) << table.table;
      EXPECT_TRUE(table.unattributed_label.empty()) << table.table;
    } else if (!table.exported()) {
      // Four spaces mean about five words, so a reason has to be a phrase that explains something
      // and not a single tag.
      EXPECT_GE(std::ranges::count(table.not_exported, ' '), 4) << table.table;
      left_out.insert(std::string(table.table));
    } else {
      // Whatever is exported as an account's data must also have a way of being deleted with the
      // account.
      EXPECT_NE(table.deletion, Deletion::kept) << table.table;
    }
  }
  // The exceptions are pinned by name, so leaving another table out of the export takes a change
  // here as well as a written reason.
  EXPECT_EQ(left_out,
            (std::set<std::string>{"body_profile", "experiences", "learning_evidence",
                                   "learning_tombstones", "memory_mirror_backlog", "trading_images",
                                   "unfinished_cloud_bank_imports", "write_intents"}));
}

TEST(AllTables, EveryConditionTakesOneBoundScope) {
  TestDatabase db(testing::migrated_template());
  for (const auto& table : account_tables()) {
    // Preparing is enough for SQLite to resolve the table and the columns the condition names. The
    // statement is never stepped, so no row is deleted.
    auto stmt = Statement::prepare(db.handle(), "DELETE FROM " + std::string(table.table) +
                                                    " WHERE " + std::string(table.text));
    ASSERT_TRUE(stmt) << table.table << ": " << stmt.error().message;
    // The deletion binds parameter 1 and nothing else. A second parameter would stay NULL, and a
    // comparison with NULL matches no row, so an account's rows could be left behind without an
    // error.
    EXPECT_EQ(stmt->parameter_count(), 1) << table.table;
    EXPECT_TRUE(count_account_rows(db.handle(), table, "local")) << table.table;
  }
}

TEST(AllTables, ReferencingTablesComeFirst) {
  TestDatabase db(testing::migrated_template());
  auto ordered = referencing_first(db.handle(), account_tables());
  ASSERT_TRUE(ordered);
  // The order check below sees only tables that came back, so a dropped table would pass it
  // unnoticed without this comparison.
  ASSERT_EQ(ordered->size(), account_tables().size());
  std::map<std::string, std::size_t> position;
  for (std::size_t i = 0; i < ordered->size(); ++i) {
    position[std::string((*ordered)[i].table)] = i;
  }
  for (const auto& table : *ordered) {
    auto fks = Statement::prepare(db.handle(), "SELECT \"table\" FROM pragma_foreign_key_list('" +
                                                   std::string(table.table) + "')");
    ASSERT_TRUE(fks);
    while (fks->step().value_or(false)) {
      const std::string parent = fks->column_text(0);
      // A table that references itself cannot stand before itself, and a parent outside the
      // account tables has no position. The contains test has to come before the lookup, since
      // operator[] would insert a missing parent at position 0.
      if (parent != table.table && position.contains(parent)) {
        EXPECT_LT(position[std::string(table.table)], position[parent])
            << table.table << " references " << parent;
      }
    }
  }
  // Given parents first, the children move ahead; unrelated tables keep their order.
  const std::vector<TableDeclaration> given = {
      account_table("t", "invoices", kScopeCondition),
      account_table("t", "leads", kScopeCondition),
      account_table("t", "invoice_items", "1"),
      account_table("t", "invoice_payments", "1"),
  };
  // invoices is given first but has to wait for invoice_items and invoice_payments, which
  // reference it. leads has no tie to them and so ends up in front.
  auto reordered = referencing_first(db.handle(), given);
  ASSERT_TRUE(reordered);
  std::string names;
  for (const auto& table : *reordered) {
    names += std::string(table.table) + " ";
  }
  EXPECT_EQ(names, "leads invoice_items invoice_payments invoices ");
}

// One account's money records, bookings and TradingView data; ids are kept apart per scope.
std::string rows_of_scope(const std::string& scope, int base) {
  // The base serves as the explicit id and as the foreign key between the rows, so each call on
  // one database needs its own base. Base 2 gives payout 2, bank transaction 2 and invoice R-2,
  // which points at payout 2. Parents are inserted before the rows that reference them. Items and
  // payments are written without a scope and belong to an account only through their invoice.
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

// Only the connection carries a scope. The event, the bar and the imbalance hang below it by id,
// three levels deep, so the deletion has to find them through their parents.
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

TEST(AllTables, DeletingOneAccountInThatOrderLeavesTheOthers) {
  TestDatabase db(testing::migrated_template());
  // Three owners with the same kinds of rows: local is deleted, the cloud account and the rows
  // without an owner have to survive.
  db.exec(rows_of_scope("local", 1) + rows_of_scope("cloud:org-7", 2) +
          rows_of_scope("unattributed", 3) + kTradingViewOfLocal);

  auto ordered = referencing_first(db.handle(), account_tables());
  ASSERT_TRUE(ordered);
  for (const auto& table : *ordered) {
    auto stmt = Statement::prepare(db.handle(), "DELETE FROM " + std::string(table.table) +
                                                    " WHERE " + std::string(table.text));
    ASSERT_TRUE(stmt);
    // SQLite counts parameters from 1.
    stmt->bind_text(1, "local");
    ASSERT_TRUE(stmt->run()) << table.table;
  }

  // The inner ORDER BY id fixes the order of the joined scopes: id 1 was local and is gone, ids 2
  // and 3 remain.
  for (const char* table : {"invoices", "payouts", "bank_transactions", "bank_imports"}) {
    EXPECT_EQ(db.text(std::string("SELECT group_concat(scope, ',') FROM (SELECT scope FROM ") +
                      table + " ORDER BY id)"),
              "cloud:org-7,unattributed")
        << table;
  }
  // One item was inserted per invoice, so three less the local one leaves two.
  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM invoice_items"), 2);
  // The surviving payments must still point at their own bank transactions. group_concat skips
  // NULL, so a link that had been cleared would be missing from the text.
  EXPECT_EQ(
      db.text("SELECT group_concat(bank_transaction_id) FROM (SELECT bank_transaction_id FROM "
              "invoice_payments ORDER BY id)"),
      "2,3");
  // Counts cannot be negative, so a sum of 0 means that each of the three tables is empty.
  EXPECT_EQ(db.integer("SELECT (SELECT COUNT(*) FROM tradingview_connections) + (SELECT COUNT(*) "
                       "FROM footprint_bars) + (SELECT COUNT(*) FROM footprint_imbalances)"),
            0);
  EXPECT_EQ(db.text("PRAGMA foreign_key_check"), "");
}

TEST(AllTables, CountsOnlyTablesWithRowsWithoutOwner) {
  TestDatabase db(testing::migrated_template());
  // A fresh database holds the seeded example template, which is nobody's older entry.
  auto fresh = count_unattributed_rows(db.handle(), app::all_tables());
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(fresh->empty());

  // Invoices 1 and 2 count and the local one does not. The two templates are the edited example
  // and the new one inserted without a scope. The edit moves updated_at a full day past
  // created_at, so the two differ however fast the test runs.
  db.exec(rows_of_scope("unattributed", 1) + rows_of_scope("unattributed", 2) +
          rows_of_scope("local", 3) +
          "UPDATE outreach_templates SET body = 'Hallo [Name], eigene Worte', updated_at = "
          "datetime(created_at, '+1 day') WHERE id = 1;"
          "INSERT INTO outreach_templates (organization_id, name, body) VALUES (1, 'Eigene', 'x')");
  auto counts = count_unattributed_rows(db.handle(), app::all_tables());
  ASSERT_TRUE(counts);
  std::string listed;
  // Bank transactions without an owner exist here too but do not appear, because their table has
  // no label.
  for (const auto& [label, count] : *counts) {
    listed += std::string(label) + "=" + std::to_string(count) + " ";
  }
  // Once edited, the example was someone's.
  EXPECT_EQ(listed, "Rechnungen=2 Auszahlungen=2 Kontoauszug-Importe=2 Nachrichtenvorlagen=2 ");
}

// The privacy settings show the counts in the joined list's order.
TEST(AllTables, CountedTablesKeepTheirShownOrder) {
  // Tables without a label are skipped, and the separator after the last label is part of the
  // expected text.
  std::string labels;
  for (const auto& table : app::all_tables()) {
    if (!table.unattributed_label.empty()) {
      labels += std::string(table.unattributed_label) + ", ";
    }
  }
  EXPECT_EQ(labels,
            "Rechnungen, Auszahlungen, Kontoauszug-Importe, Abos, Shop-Verbindungen, Ziele, "
            "Mentor-Aufgaben, Kalendertermine, Kalender-Abos, Kontakte, Nachrichtenvorlagen, "
            "Social-Media-Verbindungen, TradingView-Verbindungen, Marktanalysen, Erinnerungen, "
            "Gelerntes, Kommunikationsprofil, Gespräche, Dokumente, Agenten-Aufgaben, "
            "Körperdaten, Ernährungseinträge, ");
}

}  // namespace
}  // namespace mirevast::db
