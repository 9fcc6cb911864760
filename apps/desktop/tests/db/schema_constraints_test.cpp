// The rules the finished schema enforces by itself: cascades, refusals of a second row where
// only one may exist, and checks on values. Each case runs on a fresh copy of the schema.

#include <gtest/gtest.h>

#include "support/test_database.hpp"

namespace mirevast::db {
namespace {

// Runs a table of SQL cases against copies of the migrated schema and compares what SQLite accepts
// or refuses with what the case expects. A case travels from the value list at the end into one
// parameterised test, which writes the starting rows, runs a single statement and, where a check
// query is given, reads the resulting state back. The shared row scripts above that list set up
// small object graphs with fixed ids, so that statements and checks can name their rows directly.
// Cases share no database, so their order does not matter and the same ids can be used again.
struct ConstraintCase {
  // Becomes the last part of the test's name unchanged, through the lambda at the end of the
  // suite. GoogleTest needs it to be unique within the suite and made of letters and digits,
  // without spaces or hyphens.
  const char* name;
  // May hold several statements, parents before children, because a row's foreign keys have to
  // find their target. An empty string means the case needs nothing beyond what the migrations
  // themselves seed.
  const char* rows;       // written first; must succeed
  // For a refusal, this should break only the rule the case is named after: the test sees that the
  // statement failed, not which constraint stopped it, so a misspelt column would pass as a
  // refusal too.
  const char* statement;  // the statement under test
  // True means the statement ran without an error, not that it wrote a row: an INSERT OR IGNORE
  // that skips its duplicates still counts as accepted, and then only the check can tell the
  // difference.
  bool accepted;
  // Left out where acceptance or refusal is the whole answer. The queries use CASE without ELSE,
  // so a state that does not match gives NULL instead of "ok". For instance, one voice turn left
  // after its conversation is deleted makes the sum 1, not 0, and the case fails.
  const char* check = nullptr;  // a query answering "ok" when the database is as it should be
};

// Holds no state of its own; TEST_P needs a class to carry the parameter, and the database is
// created inside the test body.
class SchemaConstraintTest : public ::testing::TestWithParam<ConstraintCase> {};

// The check is read whichever way the statement went, so a refusal can also be shown to have left
// the earlier row alone. SecondRunForTheSameSlotIsRefused uses this: one run must remain and its
// outcome must still be 'done', not 'again'.
TEST_P(SchemaConstraintTest, EnforcesItsRule) {
  // The copy already holds the rows seeded by the migrations. The scripts below rely on
  // organization 1 and outreach template 1 from there and never insert them, so a change to those
  // seeds can break cases that do not mention it.
  testing::TestDatabase db(testing::migrated_template());
  db.exec(GetParam().rows);

  // EXPECT rather than ASSERT lets the check below still report the state after a wrong answer.
  // The message is streamed only on a mismatch, after the statement has run, so it carries
  // SQLite's reason when a statement that should be accepted was refused.
  EXPECT_EQ(db.try_exec(GetParam().statement), GetParam().accepted) << sqlite3_errmsg(db.handle());
  if (GetParam().check != nullptr) {
    // A query that reads from the surviving table also proves that the row is still there. If
    // deleting a message took its voice turn along, the SELECT on voice_turns would return no row
    // and therefore no "ok".
    EXPECT_EQ(db.text(GetParam().check), "ok");
  }
}

// The voice turn points at both the conversation and the message, and the two links behave
// differently: deleting the conversation removes the turn, while deleting only the message empties
// message_id and keeps it.
constexpr const char* kConversation = R"(
INSERT INTO conversations (id) VALUES (1);
INSERT INTO messages (id, conversation_id, role, content) VALUES (1, 1, 'user', 'Hallo');
INSERT INTO voice_turns (id, conversation_id, message_id, state) VALUES (1, 1, 1, 'done');
)";

// One invoice of 100 + 19 = 119 cents, linked to a payout, with one item and one payment that
// settles it in full through a bank transaction. Deleting the bank import works in two steps: its
// transaction is deleted with it, and that in turn empties bank_transaction_id on the payment,
// which must survive because the money was still received. The item and the payment belong to the
// invoice and go with it, whereas the payout is only a link that is cleared.
constexpr const char* kInvoiceWithPayment = R"(
INSERT INTO payouts (id, organization_id, occurred_on, amount_cents) VALUES (1, 1, '2024-01-01', 119);
INSERT INTO bank_imports (id, organization_id, original_filename, storage_path, format)
  VALUES (1, 1, 'k.csv', 'bank_imports/k.csv', 'csv');
INSERT INTO bank_transactions (id, organization_id, bank_import_id, occurred_on, description,
                               amount_cents, direction, scope)
  VALUES (1, 1, 1, '2024-01-05', 'Zahlung', 119, 'income', 'local');
INSERT INTO invoices (id, organization_id, invoice_number, issued_on, customer_name,
                      subtotal_cents, tax_cents, total_cents, payout_id, scope)
  VALUES (1, 1, 'R-1', '2024-01-01', 'A', 100, 19, 119, 1, 'local');
INSERT INTO invoice_items (invoice_id, description, unit_price_cents, line_total_cents)
  VALUES (1, 'x', 100, 100);
INSERT INTO invoice_payments (invoice_id, paid_on, amount_cents, bank_transaction_id, agent_operation_id)
  VALUES (1, '2024-01-05', 119, 1, 'op-pay');
)";

// Two equal bookings on one day are both kept because occurrence numbers them 1 and 2. Both belong
// to import 1; import 2 is empty and stands for the same file read again. Reimporting offers the
// same two rows under import 2 and the count stays 2, so the import is not part of what makes a
// booking unique. The scope is: occurrence 1 under 'cloud:org-7' is new and brings the count to 3.
constexpr const char* kStatement = R"(
INSERT INTO bank_imports (id, organization_id, original_filename, storage_path, format)
  VALUES (1, 1, 'mai.csv', 'bank_imports/mai.csv', 'csv'), (2, 1, 'mai.csv', 'bank_imports/mai-2.csv', 'csv');
INSERT INTO bank_transactions (organization_id, bank_import_id, occurred_on, description,
                               amount_cents, direction, scope, occurrence) VALUES
  (1, 1, '2024-05-02', 'Bäckerei', 450, 'expense', 'local', 1),
  (1, 1, '2024-05-02', 'Bäckerei', 450, 'expense', 'local', 2);
)";

// A tree several levels deep: the connection owns the stream, the event and the bar, and the
// imbalance hangs only from the bar, so deleting the connection reaches it through the bar. The
// bar also names its event, but that link is cleared when the event goes. No volume is written,
// and the check expects it to stay NULL, so an unknown volume is not turned into a zero. An event
// is recognised by its relay_event_id: 'ev-1' is refused again even with relay_seq_id 2 and a
// later time.
constexpr const char* kTradingView = R"(
INSERT INTO tradingview_connections (id, organization_id, relay_base_url, integration_id)
  VALUES (1, 1, 'https://relay.invalid', 'int-1');
INSERT INTO tradingview_streams (connection_id, symbol, timeframe) VALUES (1, 'ES', '5m');
INSERT INTO tradingview_events (id, connection_id, relay_event_id, relay_seq_id, symbol, timeframe,
                                fired_at, raw_payload)
  VALUES (1, 1, 'ev-1', 1, 'ES', '5m', '2024-01-01T10:00:00Z', '{}');
INSERT INTO footprint_bars (id, connection_id, event_id, symbol, timeframe, bar_timestamp, data_quality)
  VALUES (1, 1, 1, 'ES', '5m', '2024-01-01T10:00:00Z', 'partial');
INSERT INTO footprint_imbalances (footprint_bar_id, side, price_level) VALUES (1, 'buy', 4800.25);
)";

// The message hangs from two parents with opposite rules: deleting the lead takes the message
// along, while the template it was drafted from cannot be deleted as long as the message uses it.
// The uniqueness of a person leaves out the scope, unlike most rules here, so 'u-1' on instagram
// is refused under 'cloud:org-7' too.
constexpr const char* kLead = R"(
INSERT INTO leads (id, organization_id, platform, platform_user_id, display_name, scope)
  VALUES (1, 1, 'instagram', 'u-1', 'Lea', 'local');
INSERT INTO outreach_messages (organization_id, lead_id, template_id, drafted_text)
  VALUES (1, 1, 1, 'Hallo Lea');
)";

// The task takes its status from the column default, which counts as open. A second task for
// 'raise_prices' is refused even though its step text differs, so the wording does not make it a
// new task; the same rule under another scope does.
constexpr const char* kGoalWithTask = R"(
INSERT INTO business_goals (id, organization_id, goal_type, target_value_cents, period_start, period_end, scope)
  VALUES (1, 1, 'revenue', 100000, '2024-01-01', '2024-12-31', 'local');
INSERT INTO mentor_tasks (organization_id, goal_id, rule_id, step, scope)
  VALUES (1, 1, 'raise_prices', 'Preise prüfen', 'local');
)";

// The run's slot lies exactly one week after the anchor, 1 January to 8 January at 08:00, as the
// weekly schedule gives it. Job and slot identify a run; its outcome does not, so a second attempt
// cannot be recorded beside the first.
constexpr const char* kJobWithRun = R"(
INSERT INTO automation_jobs (id, scope, kind, title, schedule, anchor_at, status)
  VALUES (1, 'local', 'reminder', 'Belege', 'weekly', '2024-01-01T08:00:00Z', 'active');
INSERT INTO automation_runs (job_id, scope, slot_at, outcome)
  VALUES (1, 'local', '2024-01-08T08:00:00Z', 'done');
)";

// Memory 2 replaces memory 1, and that reference blocks deleting 1 while 2 exists. Nothing points
// at 2 except its own version row, so 2 can be deleted and the version goes with it. Only memory 2
// has a version, which is why the check can expect the whole table to be empty.
constexpr const char* kMemories = R"(
INSERT INTO memories (id, type, content, source, account_scope) VALUES
  (1, 'fact', 'Kaffee', 'chat', 'local'), (2, 'correction', 'Tee', 'chat', 'local');
UPDATE memories SET supersedes_id = 1 WHERE id = 2;
INSERT INTO memory_versions (memory_id, content, change_type) VALUES (2, 'Tee', 'created');
)";

// The status is left to its default, which already counts as live: a second candidate for
// 'response_length' is refused although its proposal, source class and status differ. A row stored
// as 'rejected' does not hold the place, so a new candidate may follow it.
constexpr const char* kCandidate = R"(
INSERT INTO learning_candidates (id, account_scope, kind, subject, proposal, source_class)
  VALUES (1, 'local', 'user_confirmed_preference', 'response_length', 'kurz', 'owner_statement');
)";

// The second row of both cases has its own id and stored_path, so only the content hash 'h1' can
// clash. It does within 'local' and does not under 'cloud:org-7'.
constexpr const char* kSource = R"(
INSERT INTO sources (id, account_scope, media_type, byte_size, content_hash, stored_path)
  VALUES ('doc-1', 'local', 'application/pdf', 10, 'h1', 'sources/1');
)";

// Rules tied to an account mostly come in pairs: a repeat under 'local' is refused, and the same
// row under 'cloud:org-7' is accepted. Profiles under 'unattributed' are exempt from the limit of
// one. Value checks need no earlier rows: 180 in height_mm would mean 18 cm, so a height typed in
// centimetres is caught. SQLite carries out cascades and refuses dangling references only on a
// connection with foreign keys switched on, so the deletion cases depend on that setting as much
// as on the schema.
INSTANTIATE_TEST_SUITE_P(
    Schema, SchemaConstraintTest,
    ::testing::Values(
        ConstraintCase{"DeletingAConversationDeletesItsMessagesAndTurns", kConversation,
                       "DELETE FROM conversations WHERE id = 1", true,
                       "SELECT CASE WHEN (SELECT COUNT(*) FROM messages) + (SELECT COUNT(*) FROM "
                       "voice_turns) = 0 THEN 'ok' END"},
        ConstraintCase{"DeletingAMessageKeepsItsVoiceTurn", kConversation,
                       "DELETE FROM messages WHERE id = 1", true,
                       "SELECT CASE WHEN message_id IS NULL THEN 'ok' END FROM voice_turns"},
        ConstraintCase{"SecondBlockingPendingIntentIsRefused",
                       "INSERT INTO write_intents (id, scope, kind, target, arguments) VALUES "
                       "('a', 'local', 'invoice', 'new', '{}')",
                       "INSERT INTO write_intents (id, scope, kind, target, arguments) VALUES "
                       "('b', 'local', 'invoice', 'new', '{}')",
                       false},
        ConstraintCase{"SupersededIntentNoLongerHoldsTheRecord",
                       "INSERT INTO write_intents (id, scope, kind, target, arguments) VALUES "
                       "('a', 'local', 'invoice', 'new', '{}')",
                       "INSERT INTO write_intents (id, scope, kind, target, arguments, blocking) "
                       "VALUES ('b', 'local', 'invoice', 'new', '{}', 0)",
                       true},
        ConstraintCase{"SecondOpenMentorTaskForARuleIsRefused", kGoalWithTask,
                       "INSERT INTO mentor_tasks (organization_id, goal_id, rule_id, step, scope) "
                       "VALUES (1, 1, 'raise_prices', 'Nochmal', 'local')",
                       false},
        ConstraintCase{"SameRuleForAnotherAccountIsAccepted", kGoalWithTask,
                       "INSERT INTO mentor_tasks (organization_id, goal_id, rule_id, step, scope) "
                       "VALUES (1, 1, 'raise_prices', 'Nochmal', 'cloud:org-7')",
                       true},
        ConstraintCase{"DeletingAGoalDeletesItsTasks", kGoalWithTask,
                       "DELETE FROM business_goals WHERE id = 1", true,
                       "SELECT CASE COUNT(*) WHEN 0 THEN 'ok' END FROM mentor_tasks"},
        ConstraintCase{"SecondRunForTheSameSlotIsRefused", kJobWithRun,
                       "INSERT INTO automation_runs (job_id, scope, slot_at, outcome) VALUES (1, "
                       "'local', '2024-01-08T08:00:00Z', 'again')",
                       false,
                       "SELECT CASE WHEN COUNT(*) = 1 AND min(outcome) = 'done' THEN 'ok' END FROM "
                       "automation_runs"},
        ConstraintCase{"DeletingAJobDeletesItsRuns", kJobWithRun,
                       "DELETE FROM automation_jobs WHERE id = 1", true,
                       "SELECT CASE COUNT(*) WHEN 0 THEN 'ok' END FROM automation_runs"},
        ConstraintCase{"TwoAccountsImportTheSameCalendar",
                       "INSERT INTO calendar_events (organization_id, scope, uid, source, summary, "
                       "starts_at) VALUES (1, 'local', 'u-1', 'ics:team', 'Termin', "
                       "'2024-03-01T09:00:00Z')",
                       "INSERT INTO calendar_events (organization_id, scope, uid, source, summary, "
                       "starts_at) VALUES (1, 'cloud:org-7', 'u-1', 'ics:team', 'Termin', "
                       "'2024-03-01T09:00:00Z')",
                       true},
        ConstraintCase{"ReusedInvoiceOperationIdIsRefused",
                       "INSERT INTO invoices (organization_id, invoice_number, issued_on, "
                       "customer_name, subtotal_cents, tax_cents, total_cents, agent_operation_id) "
                       "VALUES (1, 'R-1', '2024-01-01', 'A', 1, 0, 1, 'op-1'), (1, 'R-2', "
                       "'2024-01-01', 'B', 1, 0, 1, NULL), (1, 'R-3', '2024-01-01', 'C', 1, 0, 1, "
                       "NULL)",
                       "INSERT INTO invoices (organization_id, invoice_number, issued_on, "
                       "customer_name, subtotal_cents, tax_cents, total_cents, agent_operation_id) "
                       "VALUES (1, 'R-4', '2024-01-01', 'D', 1, 0, 1, 'op-1')",
                       false},
        ConstraintCase{"DeletingAnInvoiceDeletesItemsAndPayments", kInvoiceWithPayment,
                       "DELETE FROM invoices WHERE id = 1", true,
                       "SELECT CASE WHEN (SELECT COUNT(*) FROM invoice_items) + (SELECT COUNT(*) "
                       "FROM invoice_payments) = 0 THEN 'ok' END"},
        ConstraintCase{"DeletingAPayoutUnlinksItsInvoice", kInvoiceWithPayment,
                       "DELETE FROM payouts WHERE id = 1", true,
                       "SELECT CASE WHEN payout_id IS NULL THEN 'ok' END FROM invoices"},
        ConstraintCase{"DeletingABankImportUnlinksPayments", kInvoiceWithPayment,
                       "DELETE FROM bank_imports WHERE id = 1", true,
                       "SELECT CASE WHEN bank_transaction_id IS NULL AND (SELECT COUNT(*) FROM "
                       "bank_transactions) = 0 THEN 'ok' END FROM invoice_payments"},
        ConstraintCase{"ReimportingAStatementAddsNoBooking", kStatement,
                       "INSERT OR IGNORE INTO bank_transactions (organization_id, bank_import_id, "
                       "occurred_on, description, amount_cents, direction, scope, occurrence) "
                       "VALUES (1, 2, '2024-05-02', 'Bäckerei', 450, 'expense', 'local', 1), (1, "
                       "2, '2024-05-02', 'Bäckerei', 450, 'expense', 'local', 2)",
                       true, "SELECT CASE COUNT(*) WHEN 2 THEN 'ok' END FROM bank_transactions"},
        ConstraintCase{"SameStatementForAnotherAccountIsAdded", kStatement,
                       "INSERT OR IGNORE INTO bank_transactions (organization_id, bank_import_id, "
                       "occurred_on, description, amount_cents, direction, scope, occurrence) "
                       "VALUES (1, 2, '2024-05-02', 'Bäckerei', 450, 'expense', 'cloud:org-7', 1)",
                       true, "SELECT CASE COUNT(*) WHEN 3 THEN 'ok' END FROM bank_transactions"},
        ConstraintCase{"DeletingATradingViewConnectionDeletesEverythingBelowIt", kTradingView,
                       "DELETE FROM tradingview_connections WHERE id = 1", true,
                       "SELECT CASE WHEN (SELECT COUNT(*) FROM tradingview_streams) + (SELECT "
                       "COUNT(*) FROM tradingview_events) + (SELECT COUNT(*) FROM footprint_bars) "
                       "+ (SELECT COUNT(*) FROM footprint_imbalances) = 0 THEN 'ok' END"},
        ConstraintCase{"DeletingAnEventKeepsItsBar", kTradingView,
                       "DELETE FROM tradingview_events WHERE id = 1", true,
                       "SELECT CASE WHEN event_id IS NULL AND volume IS NULL THEN 'ok' END FROM "
                       "footprint_bars"},
        ConstraintCase{"SameRelayEventTwiceIsRefused", kTradingView,
                       "INSERT INTO tradingview_events (connection_id, relay_event_id, "
                       "relay_seq_id, symbol, timeframe, fired_at, raw_payload) VALUES (1, "
                       "'ev-1', 2, 'ES', '5m', '2024-01-01T10:05:00Z', '{}')",
                       false},
        ConstraintCase{"DeletingALeadDeletesItsMessages", kLead, "DELETE FROM leads WHERE id = 1",
                       true, "SELECT CASE COUNT(*) WHEN 0 THEN 'ok' END FROM outreach_messages"},
        ConstraintCase{"TemplateInUseCannotBeDeleted", kLead,
                       "DELETE FROM outreach_templates WHERE id = 1", false},
        ConstraintCase{"SamePersonTwiceOnOneDeviceIsRefused", kLead,
                       "INSERT INTO leads (organization_id, platform, platform_user_id, "
                       "display_name, scope) VALUES (1, 'instagram', 'u-1', 'Lea', 'cloud:org-7')",
                       false},
        ConstraintCase{"SecondDefaultTemplateOfAnAccountIsRefused",
                       "INSERT INTO outreach_templates (organization_id, name, body, is_default, "
                       "scope) VALUES (1, 'A', 'a', 1, 'local')",
                       "INSERT INTO outreach_templates (organization_id, name, body, is_default, "
                       "scope) VALUES (1, 'B', 'b', 1, 'local')",
                       false},
        ConstraintCase{"DefaultTemplateOfAnotherAccountIsAccepted",
                       "INSERT INTO outreach_templates (organization_id, name, body, is_default, "
                       "scope) VALUES (1, 'A', 'a', 1, 'local')",
                       "INSERT INTO outreach_templates (organization_id, name, body, is_default, "
                       "scope) VALUES (1, 'B', 'b', 1, 'cloud:org-7')",
                       true},
        ConstraintCase{"CorrectedMemoryCannotBeDeleted", kMemories,
                       "DELETE FROM memories WHERE id = 1", false},
        ConstraintCase{"DeletingAMemoryDeletesItsVersions", kMemories,
                       "DELETE FROM memories WHERE id = 2", true,
                       "SELECT CASE COUNT(*) WHEN 0 THEN 'ok' END FROM memory_versions"},
        ConstraintCase{"SecondLiveCandidateIsRefused", kCandidate,
                       "INSERT INTO learning_candidates (account_scope, kind, subject, proposal, "
                       "source_class, status) VALUES ('local', 'user_confirmed_preference', "
                       "'response_length', 'lang', 'observation', 'active')",
                       false},
        ConstraintCase{"NewCandidateAfterARejectionIsAccepted",
                       "INSERT INTO learning_candidates (account_scope, kind, subject, proposal, "
                       "source_class, status) VALUES ('local', 'user_confirmed_preference', "
                       "'response_length', 'kurz', 'owner_statement', 'rejected')",
                       "INSERT INTO learning_candidates (account_scope, kind, subject, proposal, "
                       "source_class) VALUES ('local', 'user_confirmed_preference', "
                       "'response_length', 'lang', 'observation')",
                       true},
        ConstraintCase{"SecondTombstoneOfASubjectIsRefusedWhateverItsKind",
                       "INSERT INTO learning_tombstones (account_scope, kind, subject, because) "
                       "VALUES ('local', 'hypothesis', 'project:nova', 'rejected')",
                       "INSERT INTO learning_tombstones (account_scope, kind, subject, because) "
                       "VALUES ('local', 'workflow_pattern', 'project:nova', 'forgotten')",
                       false},
        ConstraintCase{"SecondProfileOfAnAccountIsRefused",
                       "INSERT INTO communication_profile (account_scope) VALUES ('local')",
                       "INSERT INTO communication_profile (account_scope) VALUES ('local')", false},
        ConstraintCase{"QuarantinedProfilesMayBeMany",
                       "INSERT INTO communication_profile (account_scope) VALUES ('unattributed')",
                       "INSERT INTO communication_profile (account_scope) VALUES ('unattributed')",
                       true},
        ConstraintCase{"SameBytesTwiceForOneAccountIsRefused", kSource,
                       "INSERT INTO sources (id, account_scope, media_type, byte_size, "
                       "content_hash, stored_path) VALUES ('doc-2', 'local', 'application/pdf', "
                       "10, 'h1', 'sources/2')",
                       false},
        ConstraintCase{"SameBytesForAnotherAccountIsAccepted", kSource,
                       "INSERT INTO sources (id, account_scope, media_type, byte_size, "
                       "content_hash, stored_path) VALUES ('doc-2', 'cloud:org-7', "
                       "'application/pdf', 10, 'h1', 'sources/2')",
                       true},
        ConstraintCase{"RemovalOutsideTheManagedFoldersIsRefused", "",
                       "INSERT INTO pending_file_removals (account_scope, managed_dir, path) "
                       "VALUES ('local', 'downloads', 'a.pdf')",
                       false},
        ConstraintCase{"SecondBodyGoalsRowIsRefused", "",
                       "INSERT INTO body_goals (id, organization_id) VALUES (2, 1)", false},
        ConstraintCase{"SecondBodyProfileRowIsRefused", "",
                       "INSERT INTO body_profile (id, organization_id) VALUES (2, 1)", false},
        ConstraintCase{"HeightInCentimetresIsRefused", "",
                       "INSERT INTO body_profile (id, organization_id, height_mm) VALUES (1, 1, "
                       "180)",
                       false},
        ConstraintCase{"SecondMeasurementOnADayIsRefused",
                       "INSERT INTO body_metrics (organization_id, measured_on, weight_grams) "
                       "VALUES (1, '2024-01-01', 80000)",
                       "INSERT INTO body_metrics (organization_id, measured_on, weight_grams) "
                       "VALUES (1, '2024-01-01', 79000)",
                       false},
        ConstraintCase{"UnknownRiskLevelIsRefused", "",
                       "INSERT INTO audit_logs (organization_id, action, entity_type, risk_level) "
                       "VALUES (1, 'x', 'y', 'critical')",
                       false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace mirevast::db
