// Databases of an older shape, made by stopping the runner at a version and filling them with
// rows, then migrated fully: the data steps keep every row, give owners only where the
// write-intent ledger proves them, and leave no dangling reference.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "db/migrations.hpp"
#include "support/test_database.hpp"

namespace mirevast::db {
namespace {

// Sends each case down one path: a test database is migrated up to stop_at, filled with the case's
// rows, migrated the rest of the way, then asked the case's queries in order. The cases at the end
// are plain data, so a new data step is covered by adding a case that stops at a version before
// it. Answers are compared as text, and the queries of a case share one database, so one that
// writes changes what later ones see. Two SQLite checks close each case.
struct DataStepCase {
  // Becomes the last part of the test's name through the lambda at the end of the suite, as in
  // .../FromVersion35. GoogleTest takes only letters, digits and underscores there, and no name
  // twice within the suite.
  const char* name;
  // Belongs together with rows, which are written for the tables of exactly this version. The
  // sources inserted at 39 have no document_key column to fill, while those at 85 name it. Moving
  // the number alone can break the inserts or skip the step under test.
  std::int64_t stop_at;
  // One script of several statements, with ids mostly written out so that the expectations can
  // name them. The bare pointer is good because the scripts are string literals, which outlive the
  // registration of the cases.
  const char* rows;
  // A vector, since order counts: the query that inserts 'Ben' comes after the one listing nodes 5
  // and 7, or the list would hold a third. It expects id 10 because node 9 was inserted and
  // deleted beforehand; a rebuild that lost the sequence would hand out 8, the highest remaining
  // id plus one.
  std::vector<std::pair<const char*, const char*>> expected;  // query, first row
};

// Empty, as a case needs nothing but its parameter. The database is made inside the test body, so
// cases share no rows and can all use small ids such as 1.
class DataStepTest : public ::testing::TestWithParam<DataStepCase> {};

// How the version 35 invoices get their owners: 1 has two settled intents, both local, so it
// becomes local. 2 has settled intents from local and cloud:org-7, which disagree; 3 has only a
// refused one; 4 has none. These three become unattributed, since a guessed owner would show one
// account's record to another.
TEST_P(DataStepTest, LaterMigrationsKeepRowsAndApplyTheirSteps) {
  testing::TestDatabase db;
  // Runs the real earlier migrations instead of a copied old schema, so the starting point has the
  // shape they leave. The version 35 rows name organization 1 and template 1 without inserting
  // them, so they rely on what is set up by this point. ASSERT stops here, before the rows meet a
  // half-built schema.
  ASSERT_TRUE(run_migrations_up_to(db.handle(), GetParam().stop_at));
  // The rows must be in place before the remaining migrations run, or their data steps would find
  // nothing to change. For the bank bookings, ids 1 to 3 are alike and get occurrence 1, 2 and 3
  // even across two imports; id 4 differs in text and amount and starts at 1.
  db.exec(GetParam().rows);

  // Payouts show that kind and status both count. Payout 1 has a settled payout intent from
  // cloud:org-7 and takes that scope. The settled intents with result 2 are of kind invoice, so
  // payout 2 stays unattributed. Payout 3 is settled for local and merely pending for cloud:org-8,
  // so it becomes local.
  auto migrated = run_migrations(db.handle());

  // The message is read only when the assertion fails, which matters because error() may not be
  // called on a result that holds a value. Going on after a failed migration would only add
  // follow-on errors.
  ASSERT_TRUE(migrated) << migrated.error().message;
  // The two speech cases form a pair: 'false' and '1.28' are the old defaults and become 'true'
  // and '1.45', while 'ja' and '1.3' stay. A step that overwrote by key alone would pass the first
  // case and fail the second.
  for (const auto& [query, expected] : GetParam().expected) {
    // Text alone is compared, so a query has to fold what it checks into one value: several rows
    // through group_concat over an ordered subquery, a condition as "1", a column's type through
    // typeof, as in "3:42:text". EXPECT lets the remaining queries run after a mismatch, and the
    // query is printed with it.
    EXPECT_EQ(db.text(query), expected) << query;
  }
  EXPECT_EQ(db.text("PRAGMA foreign_key_check"), "");
  // A sound database answers with the single row "ok"; otherwise the first row names a problem,
  // such as an index that no longer matches its table. Coming last, the check also covers the rows
  // that the queries themselves wrote.
  EXPECT_EQ(db.text("PRAGMA integrity_check"), "ok");
}

// Version 35: conversations, money records with their intents, the knowledge graph, calendar,
// profile and connections, all before they were bound to accounts.
constexpr const char* kRowsAt35 = R"(
INSERT INTO conversations (id, title) VALUES (1, 'Alt');
INSERT INTO messages (id, conversation_id, role, content) VALUES (1, 1, 'user', 'Hallo');
INSERT INTO voice_turns (id, conversation_id, message_id, state) VALUES (1, 1, 1, 'done');

INSERT INTO payouts (id, organization_id, occurred_on, amount_cents) VALUES
  (1, 1, '2024-01-01', 1000), (2, 1, '2024-01-02', 2000), (3, 1, '2024-01-03', 3000);
INSERT INTO invoices (id, organization_id, invoice_number, issued_on, customer_name,
                      subtotal_cents, tax_cents, total_cents, payout_id) VALUES
  (1, 1, 'R-1', '2024-01-01', 'A', 100, 19, 119, 1),
  (2, 1, 'R-2', '2024-01-02', 'B', 100, 19, 119, NULL),
  (3, 1, 'R-3', '2024-01-03', 'C', 100, 19, 119, NULL),
  (4, 1, 'R-4', '2024-01-04', 'D', 100, 19, 119, NULL);
INSERT INTO invoice_items (id, invoice_id, description, unit_price_cents, line_total_cents)
  VALUES (1, 1, 'Beratung', 100, 100);
INSERT INTO bank_imports (id, organization_id, original_filename, storage_path, format)
  VALUES (1, 1, 'konto.csv', 'bank_imports/konto.csv', 'csv');
INSERT INTO bank_transactions (id, organization_id, bank_import_id, occurred_on, description,
                               amount_cents, direction)
  VALUES (1, 1, 1, '2024-01-05', 'Zahlung R-1', 119, 'income');
INSERT INTO invoice_payments (id, invoice_id, paid_on, amount_cents, bank_transaction_id)
  VALUES (1, 1, '2024-01-05', 119, 1);

INSERT INTO write_intents (id, scope, kind, target, arguments, status, result_id, created_at) VALUES
  ('inv-1a', 'local', 'invoice', 'a', '{}', 'settled', '1', '2024-01-01 10:00:00'),
  ('inv-1b', 'local', 'invoice', 'b', '{}', 'settled', '1', '2024-01-01 10:01:00'),
  ('inv-2a', 'local', 'invoice', 'c', '{}', 'settled', '2', '2024-01-02 10:00:00'),
  ('inv-2b', 'cloud:org-7', 'invoice', 'c', '{}', 'settled', '2', '2024-01-02 10:00:00'),
  ('inv-3', 'local', 'invoice', 'd', '{}', 'refused', '3', '2024-01-03 10:00:00'),
  ('pay-1', 'cloud:org-7', 'payout', 'e', '{}', 'settled', '1', '2024-01-01 11:00:00'),
  ('pay-2', 'local', 'invoice', 'f', '{}', 'settled', '9', '2024-01-02 11:00:00'),
  ('pay-3a', 'local', 'payout', 'g', '{}', 'settled', '3', '2024-01-03 11:00:00'),
  ('pay-3b', 'cloud:org-8', 'payout', 'g', '{}', 'pending', '3', '2024-01-03 11:00:00'),
  ('dup-new', 'local', 'payout', 'draft', '{}', 'pending', NULL, '2024-02-01 09:05:00'),
  ('dup-old', 'local', 'payout', 'draft', '{}', 'pending', NULL, '2024-02-01 09:00:00'),
  ('tie-first', 'local', 'goal', 'g1', '{}', 'pending', NULL, '2024-02-02 09:00:00'),
  ('tie-second', 'local', 'goal', 'g1', '{}', 'pending', NULL, '2024-02-02 09:00:00'),
  ('other-account', 'cloud:org-7', 'payout', 'draft', '{}', 'pending', NULL, '2024-02-01 09:10:00');

INSERT INTO knowledge_nodes (id, node_type, ref_table, ref_id, label) VALUES
  (5, 'person', NULL, NULL, 'Anna'), (7, 'invoice', 'invoices', 1, 'R-1'), (9, 'tmp', NULL, NULL, 'x');
DELETE FROM knowledge_nodes WHERE id = 9;
INSERT INTO knowledge_edges (id, from_node_id, to_node_id, relation_type) VALUES (3, 5, 7, 'issued');

INSERT INTO calendar_events (id, organization_id, uid, source, summary, starts_at)
  VALUES (4, 1, 'u-1', 'ics:abc', 'Termin', '2024-03-01T09:00:00Z');
INSERT INTO calendar_subscriptions (id, organization_id, name, url, source_key)
  VALUES (2, 1, 'Team', 'https://example.invalid/team.ics', 'feed:2');
INSERT INTO communication_profile (id, response_length, source) VALUES (1, 'short', 'explicit');
INSERT INTO shopify_connections (id, organization_id, shop_domain, client_id, scope)
  VALUES (3, 1, 'laden.myshopify.com', 'client', 'read_orders');
INSERT INTO social_connections (id, organization_id, platform, account_id, scope)
  VALUES (6, 1, 'instagram', 'acc-1', 'basic');
INSERT INTO leads (id, organization_id, platform, platform_user_id, display_name)
  VALUES (1, 1, 'instagram', 'u-99', 'Lea');
INSERT INTO outreach_messages (id, organization_id, lead_id, template_id, drafted_text)
  VALUES (1, 1, 1, 1, 'Hallo Lea');
INSERT INTO memories (id, type, content, source) VALUES (1, 'fact', 'Mag Kaffee', 'chat');
)";

// Three more results worked through. Of the pending 'draft' payouts for local, the one from 09:00
// stays open and the one from 09:05 is refused; the same target under cloud:org-7 is untouched,
// being another account's. doc-a keeps Angebot.pdf as its document key, doc-b of the same account
// falls back to its id, and doc-c of another account may use the name again. Three local events
// with two import times give arrivals of 2 and 1, and the cloud event is counted apart.
INSTANTIATE_TEST_SUITE_P(
    Migrations, DataStepTest,
    ::testing::Values(
        DataStepCase{
            "FromVersion35",
            35,
            kRowsAt35,
            {
                // The older pending duplicate stays open; a tie keeps the first row.
                {"SELECT group_concat(id || ':' || status || ':' || blocking || ':' || "
                 "(resolved_at IS NOT NULL), ' ') FROM (SELECT * FROM write_intents WHERE id IN "
                 "('dup-old', 'dup-new', 'tie-first', 'tie-second', 'other-account') ORDER BY id)",
                 "dup-new:refused:1:1 dup-old:pending:1:0 other-account:pending:1:0 "
                 "tie-first:pending:1:0 tie-second:refused:1:1"},
                // Owners only where settled intents of the right kind name one scope.
                {"SELECT group_concat(id || ':' || scope, ' ') FROM (SELECT * FROM invoices ORDER "
                 "BY id)",
                 "1:local 2:unattributed 3:unattributed 4:unattributed"},
                {"SELECT group_concat(id || ':' || scope, ' ') FROM (SELECT * FROM payouts ORDER "
                 "BY id)",
                 "1:cloud:org-7 2:unattributed 3:local"},
                {"SELECT scope FROM conversations", "unattributed"},
                {"SELECT COUNT(*) FROM messages JOIN voice_turns ON voice_turns.message_id = "
                 "messages.id",
                 "1"},
                {"SELECT bank_transaction_id || '|' || (SELECT scope FROM bank_transactions) FROM "
                 "invoice_payments",
                 "1|unattributed"},
                {"SELECT group_concat(id || ':' || account_scope || ':' || label, ' ') FROM "
                 "(SELECT * FROM knowledge_nodes ORDER BY id)",
                 "5:unattributed:Anna 7:unattributed:R-1"},
                {"SELECT id || ':' || from_node_id || '>' || to_node_id FROM knowledge_edges",
                 "3:5>7"},
                // The rebuilt table continues the old id sequence.
                {"INSERT INTO knowledge_nodes (node_type, label) VALUES ('person', 'Ben') "
                 "RETURNING id",
                 "10"},
                {"SELECT id || ':' || scope || ':' || uid FROM calendar_events",
                 "4:unattributed:u-1"},
                {"SELECT id || ':' || scope || ':' || url FROM calendar_subscriptions",
                 "2:unattributed:https://example.invalid/team.ics"},
                {"SELECT COUNT(*) || ':' || account_scope || ':' || response_length || ':' || "
                 "source FROM communication_profile",
                 "1:unattributed:short:explicit"},
                {"SELECT id || ':' || account_scope || ':' || scope FROM shopify_connections",
                 "3:unattributed:read_orders"},
                {"SELECT id || ':' || account_scope || ':' || scope FROM social_connections",
                 "6:unattributed:basic"},
                {"SELECT scope || ':' || (SELECT scope FROM outreach_messages) FROM leads",
                 "unattributed:unattributed"},
                // Leads written before the search index are in it.
                {"SELECT rowid FROM lead_search WHERE lead_search MATCH '\"u-9\"'", "1"},
                {"SELECT account_scope FROM memories", "unattributed"},
            }},
        DataStepCase{"IdenticalBookingsBeforeTheNaturalKey",
                     17,
                     R"(
INSERT INTO bank_imports (id, organization_id, original_filename, storage_path, format) VALUES
  (1, 1, 'mai.csv', 'bank_imports/mai.csv', 'csv'), (2, 1, 'mai2.csv', 'bank_imports/mai2.csv', 'csv');
INSERT INTO bank_transactions (id, organization_id, bank_import_id, occurred_on, description,
                               amount_cents, direction) VALUES
  (1, 1, 1, '2024-05-02', 'Kartenzahlung Bäckerei', 450, 'expense'),
  (2, 1, 1, '2024-05-02', 'Kartenzahlung Bäckerei', 450, 'expense'),
  (3, 1, 2, '2024-05-02', 'Kartenzahlung Bäckerei', 450, 'expense'),
  (4, 1, 2, '2024-05-02', 'Miete', 90000, 'expense');
)",
                     {{"SELECT group_concat(id || ':' || occurrence, ' ') FROM (SELECT * FROM "
                       "bank_transactions ORDER BY id)",
                       "1:1 2:2 3:3 4:1"}}},
        DataStepCase{
            "ItemTaxRatesFromTheirInvoice",
            19,
            R"(
INSERT INTO invoices (id, organization_id, invoice_number, issued_on, customer_name, tax_rate_bp,
                      subtotal_cents, tax_cents, total_cents)
  VALUES (1, 1, 'R-1', '2024-01-01', 'A', 700, 1000, 70, 1070);
INSERT INTO invoice_items (invoice_id, description, unit_price_cents, line_total_cents)
  VALUES (1, 'Buch', 1000, 1000);
)",
            {{"SELECT tax_rate_bp FROM invoice_items", "700"},
             {"SELECT total_cents || ':' || small_business || ':' || customer_country_code "
              "FROM invoices",
              "1070:0:DE"}}},
        DataStepCase{"SpeechDefaultsMoveOnlyFromTheOldValues",
                     23,
                     "INSERT INTO settings (key, value) VALUES ('tts_auto_speak', 'false'), "
                     "('tts_speed', '1.28')",
                     {{"SELECT group_concat(key || '=' || value, ' ') FROM settings",
                       "tts_auto_speak=true tts_speed=1.45"}}},
        DataStepCase{"SpeechSettingsTheUserChoseStay",
                     23,
                     "INSERT INTO settings (key, value) VALUES ('tts_auto_speak', 'ja'), "
                     "('tts_speed', '1.3')",
                     {{"SELECT group_concat(key || '=' || value, ' ') FROM settings",
                       "tts_auto_speak=ja tts_speed=1.3"}}},
        DataStepCase{"DocumentsThroughEveryRebuild",
                     39,
                     R"(
INSERT INTO sources (id, account_scope, original_filename, media_type, byte_size, content_hash,
                     stored_path, received_at, state) VALUES
  ('doc-a', 'local', 'Angebot.pdf', 'application/pdf', 10, 'h1', 'sources/a', '2024-01-01 10:00:00', 'extracted'),
  ('doc-b', 'local', 'Angebot.pdf', 'application/pdf', 12, 'h2', 'sources/b', '2024-01-02 10:00:00', 'stored'),
  ('doc-c', 'cloud:org-7', 'Angebot.pdf', 'application/pdf', 10, 'h1', 'sources/c', '2024-01-03 10:00:00', 'failed');
INSERT INTO source_origins (id, source_id, origin, arrived_as) VALUES (4, 'doc-a', 'upload', 'Angebot.pdf');
INSERT INTO source_passages (id, source_id, ordinal, heading, text) VALUES
  (11, 'doc-a', 0, 'Leistungen', 'Wir liefern Regale'),
  (12, 'doc-c', 0, NULL, 'Montage inklusive');
)",
                     // Two documents of one account with one name keep separate version chains.
                     {{"SELECT group_concat(id || ':' || state || ':' || document_key, ' ') FROM "
                       "(SELECT * FROM sources ORDER BY id)",
                       "doc-a:extracted:Angebot.pdf doc-b:stored:doc-b "
                       "doc-c:failed:Angebot.pdf"},
                      {"SELECT id || ':' || source_id FROM source_origins", "4:doc-a"},
                      {"SELECT group_concat(passage_id || ':' || account_scope, ' ') FROM "
                       "source_search WHERE source_search MATCH 'Angebot'",
                       "11:local 12:cloud:org-7"},
                      {"SELECT context FROM source_search WHERE source_search MATCH 'Regale'",
                       "Angebot.pdf Leistungen"}}},
        // The index is filled anew with the umlauts kept, and its words are queued to be
        // counted again.
        DataStepCase{"SearchIndexKeepsUmlauts",
                     85,
                     R"(
INSERT INTO sources (id, account_scope, original_filename, media_type, byte_size, content_hash,
                     stored_path, received_at, state, document_key) VALUES
  ('doc-a', 'local', 'Notiz.txt', 'text/plain', 10, 'h1', 'sources/a', '2024-01-01 10:00:00', 'extracted', 'doc-a');
INSERT INTO source_passages (id, source_id, ordinal, heading, text) VALUES
  (21, 'doc-a', 0, NULL, 'Ich ändere das Passwort'),
  (22, 'doc-a', 1, NULL, 'Andere Programme');
)",
                     {{"SELECT group_concat(passage_id) FROM source_search WHERE source_search "
                       "MATCH '\"ändere\"'",
                       "21"},
                      {"SELECT group_concat(passage_id) FROM source_search WHERE source_search "
                       "MATCH '\"andere\"'",
                       "22"},
                      {"SELECT count(*) || ':' || (SELECT count(*) FROM source_search_words) FROM "
                       "source_search_words_due",
                       "2:0"}}},
        DataStepCase{
            "FocusSubjectsBecomeText",
            63,
            "INSERT INTO mentor_focus_tasks (id, scope, subject_kind, subject_id, rule_id, "
            "step, at_stake_cents, status) VALUES (3, 'local', 'invoice', 42, "
            "'overdue', 'Mahnen', 11900, 'accepted')",
            {{"SELECT id || ':' || subject_id || ':' || typeof(subject_id) FROM "
              "mentor_focus_tasks",
              "3:42:text"}}},
        DataStepCase{
            "MirrorPlansStandBesideOwedWork",
            66,
            "INSERT INTO memory_mirror_backlog (id, account_scope, cloud_id, operation, kind, "
            "content, source, validation_status, attempts, last_error, queued_at, seq, stage) "
            "VALUES (7, 'cloud:o1', 'c1', 'upsert', 'fact', 'Tee', 'manual', 'confirmed', 2, "
            "'busy', '2026-01-02 03:04:05', 3, 'outstanding')",
            {{"SELECT id || ':' || seq || ':' || attempts || ':' || last_error || ':' || "
              "failed_at FROM memory_mirror_backlog",
              "7:3:2:busy:2026-01-02 03:04:05"},
             {"SELECT instr(sql, 'UNIQUE (account_scope, cloud_id, stage)') > 0 FROM sqlite_master "
              "WHERE name = 'memory_mirror_backlog'",
              "1"}}},
        DataStepCase{
            "CalendarSourcesCountedByArrival",
            80,
            R"(
INSERT INTO calendar_events (organization_id, scope, uid, source, summary, starts_at, imported_at)
  VALUES (1, 'local', 'a', 'kalender.ics', 'A', '2024-05-01T09:00:00Z', '2024-01-01 10:00:00'),
         (1, 'local', 'b', 'kalender.ics', 'B', '2024-05-02T09:00:00Z', '2024-01-01 10:00:00'),
         (1, 'local', 'c', 'kalender.ics', 'C', '2024-05-03T09:00:00Z', '2024-02-01 10:00:00'),
         (1, 'cloud:o1', 'a', 'kalender.ics', 'A', '2024-05-01T09:00:00Z', '2024-01-01 10:00:00');
)",
            {{"SELECT group_concat(scope || ':' || source || ':' || arrived_at || ':' || events, "
              "' ') FROM (SELECT * FROM calendar_source_arrivals ORDER BY scope, arrived_at)",
              "cloud:o1:kalender.ics:2024-01-01 10:00:00:1 local:kalender.ics:2024-01-01 "
              "10:00:00:2 local:kalender.ics:2024-02-01 10:00:00:1"}}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace mirevast::db
