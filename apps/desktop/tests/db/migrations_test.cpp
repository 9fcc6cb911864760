// The schema runner on real database files: a fresh database gets the whole schema once, a
// second run changes nothing, and a record that does not fit this build is refused untouched.

#include "db/migrations.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "support/test_database.hpp"

namespace mirevast::db {
namespace {

using testing::TestDatabase;

TEST(Migrations, FreshDatabaseHoldsTheWholeSchema) {
  TestDatabase db;
  ASSERT_TRUE(run_migrations(db.handle()));

  // 82 tables of the schema (the trigram indexes of the leads and of the memories' words with
  // their five internal ones each among them) and fourteen beside the full-text index of
  // passages (its five internal ones, the word counts, their queue, the words' forms and their
  // trigram index with its five), besides the engine's sequence table and the runner's record.
  EXPECT_EQ(
      db.integer("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name NOT IN "
                 "('sqlite_sequence', 'schema_migrations') AND name NOT LIKE 'source_search_%'"),
      82);
  EXPECT_EQ(db.text("SELECT group_concat(name, ' ') FROM (SELECT name FROM sqlite_master WHERE "
                    "name LIKE 'source_search_%' AND type = 'table' ORDER BY name)"),
            "source_search_config source_search_content source_search_data source_search_docsize "
            "source_search_form_parts source_search_form_parts_config "
            "source_search_form_parts_content source_search_form_parts_data "
            "source_search_form_parts_docsize source_search_form_parts_idx source_search_forms "
            "source_search_idx source_search_words source_search_words_due");
  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM sqlite_master WHERE name IN ('sqlite_sequence', "
                       "'schema_migrations')"),
            2);

  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM schema_migrations WHERE success = 1"), 86);
  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM schema_migrations WHERE version = 14"), 0);
  EXPECT_EQ(db.text("SELECT min(version) || '-' || max(version) FROM schema_migrations"), "1-87");
  EXPECT_EQ(db.text("SELECT description FROM schema_migrations WHERE version = 43"),
            "source search context");
  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM schema_migrations WHERE length(checksum) <> 48"), 0);
  EXPECT_EQ(db.text("PRAGMA foreign_key_check"), "");
}

// The moments the databases were made, which differ between any two of them: each column whose
// default reads the clock is blanked.
void blank_clock_columns(TestDatabase& db) {
  db.exec("UPDATE schema_migrations SET installed_at = '', duration_ns = 0");
  const std::string tables = db.text(
      "SELECT group_concat(t.name || '.' || c.name, ' ') FROM sqlite_schema t, "
      "pragma_table_info(t.name) c WHERE t.type = 'table' AND c.dflt_value LIKE '%''now''%' AND "
      "t.name <> 'schema_migrations'");
  for (std::size_t start = 0; start < tables.size();) {
    const std::size_t end = std::min(tables.find(' ', start), tables.size());
    const std::string entry = tables.substr(start, end - start);
    const std::size_t dot = entry.find('.');
    db.exec("UPDATE \"" + entry.substr(0, dot) + "\" SET \"" + entry.substr(dot + 1) + "\" = ''");
    start = end + 1;
  }
}

// A new database gets the final schema in one step; it must hold exactly what replaying every
// migration leaves, row for row, including the index's own tables and the record of versions,
// and the moment it was made rather than the build's.
TEST(Migrations, OneStepSchemaEqualsTheReplay) {
  TestDatabase direct;
  TestDatabase replayed;
  const std::string before = direct.text("SELECT datetime('now')");
  ASSERT_TRUE(run_migrations(direct.handle()));
  ASSERT_TRUE(apply_migrations(replayed.handle(), embedded_migrations()));
  EXPECT_GE(direct.text("SELECT min(created_at) FROM organizations"), before);
  EXPECT_GE(direct.text("SELECT min(created_at) FROM outreach_templates"), before);
  for (TestDatabase* db : {&direct, &replayed}) {
    blank_clock_columns(*db);
  }

  EXPECT_EQ(direct.listing(), replayed.listing());
  // And it goes on like a replayed one.
  ASSERT_TRUE(run_migrations(direct.handle()));
  EXPECT_EQ(direct.listing(), replayed.listing());
}

TEST(Migrations, SecondRunChangesNothing) {
  TestDatabase db(testing::migrated_template());
  db.exec("UPDATE settings SET value = 'false' WHERE key = 'tts_auto_speak'");
  const std::string before = db.listing();

  ASSERT_TRUE(run_migrations(db.handle()));

  EXPECT_EQ(db.listing(), before);
  EXPECT_EQ(db.text("SELECT value FROM settings WHERE key = 'tts_auto_speak'"), "false");
}

TEST(Migrations, SeedRowsAreWrittenOnce) {
  TestDatabase db(testing::migrated_template());

  EXPECT_EQ(db.text("SELECT group_concat(name, ',') FROM (SELECT name FROM transaction_categories "
                    "WHERE organization_id = 1 AND is_system_default = 1 ORDER BY id)"),
            "Software,Marketing,Personal,Einkauf,Steuern,Transport,Büro,Revenue,Refund,Payout,"
            "Sonstiges");
  EXPECT_EQ(db.text("SELECT group_concat(id || ':' || name, ',') FROM roles"),
            "1:OWNER,2:ADMIN,3:MEMBER,4:ACCOUNTANT,5:ANALYST");
  EXPECT_EQ(db.text("SELECT group_concat(p.key, ',') FROM (SELECT permissions.key FROM "
                    "role_permissions JOIN permissions ON permissions.id = permission_id "
                    "WHERE role_id = 1 ORDER BY permissions.id) AS p"),
            "view_financials,edit_payouts,create_invoice,connect_shopify,view_networking,"
            "approve_outreach,manage_users,manage_goals");
  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM role_permissions WHERE role_id <> 1"), 0);
  EXPECT_EQ(db.text("SELECT name || '|' || is_default || '|' || scope || '|' || "
                    "(body LIKE 'Hallo [Name],%') FROM outreach_templates"),
            "Opening Message (Standard)|0|unattributed|1");
  EXPECT_EQ(db.text("SELECT group_concat(key || '=' || value) FROM settings"),
            "tts_auto_speak=true");
  EXPECT_EQ(db.text("SELECT id || '|' || name || '|' || timezone FROM organizations"),
            "1|My Business|UTC");
}

// A database whose record no longer fits this build is refused and left exactly as it was.
struct RefusedRecord {
  const char* name;
  const char* tampering;
  MigrationErrorKind kind;
  std::int64_t version;
};

class RefusedRecordTest : public ::testing::TestWithParam<RefusedRecord> {};

TEST_P(RefusedRecordTest, IsRefusedWithoutChange) {
  TestDatabase db(testing::migrated_template());
  db.exec(GetParam().tampering);
  const std::string before = db.listing();

  auto result = run_migrations(db.handle());

  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, GetParam().kind);
  EXPECT_EQ(result.error().version, GetParam().version);
  EXPECT_NE(result.error().message.find(std::to_string(GetParam().version)), std::string::npos);
  EXPECT_EQ(db.listing(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Migrations, RefusedRecordTest,
    ::testing::Values(
        RefusedRecord{"ChangedChecksum",
                      "UPDATE schema_migrations SET checksum = zeroblob(48) WHERE version = 27",
                      MigrationErrorKind::changed_checksum, 27},
        RefusedRecord{"UnknownVersion",
                      "INSERT INTO schema_migrations (version, description, success, checksum, "
                      "duration_ns) VALUES (999, 'from a newer build', 1, zeroblob(48), 0)",
                      MigrationErrorKind::unknown_version, 999},
        RefusedRecord{"VersionLeftUnfinished",
                      "UPDATE schema_migrations SET success = 0 WHERE version = 40",
                      MigrationErrorKind::failed_earlier, 40}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Migrations, StoppingAtAVersionLeavesTheLaterOnesForTheNextRun) {
  TestDatabase db;
  ASSERT_TRUE(run_migrations_up_to(db.handle(), 35));
  EXPECT_EQ(db.integer("SELECT max(version) FROM schema_migrations"), 35);
  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sources'"), 0);

  ASSERT_TRUE(run_migrations(db.handle()));
  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM schema_migrations"), 86);
}

TEST(Migrations, FailingStatementRollsBackOnlyItsMigration) {
  constexpr std::array<Migration, 3> kSteps = {{
      {1, "first", "CREATE TABLE first (x INTEGER);"},
      {2, "second", "CREATE TABLE second (x INTEGER); INSERT INTO missing VALUES (1);"},
      {3, "third", "CREATE TABLE third (x INTEGER);"},
  }};
  TestDatabase db;

  auto result = apply_migrations(db.handle(), kSteps);

  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().kind, MigrationErrorKind::failed_statement);
  EXPECT_EQ(result.error().version, 2);
  EXPECT_NE(result.error().message.find("no such table: missing"), std::string::npos);
  EXPECT_EQ(db.text("SELECT group_concat(name) FROM sqlite_master WHERE name IN ('first', "
                    "'second', 'third')"),
            "first");
  EXPECT_EQ(db.text("SELECT group_concat(version) FROM schema_migrations"), "1");

  // The next start tries again from the failed version.
  constexpr std::array<Migration, 3> kFixed = {
      {kSteps[0], {2, "second", "CREATE TABLE second (x INTEGER);"}, kSteps[2]}};
  ASSERT_TRUE(apply_migrations(db.handle(), kFixed));
  EXPECT_EQ(db.text("SELECT group_concat(version) FROM schema_migrations"), "1,2,3");
}

}  // namespace
}  // namespace mirevast::db
