// The audit log writers and reader on a real database.

#include "domains/audit/audit_log.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/test_database.hpp"

namespace mirevast::audit {
namespace {

using testing::TestDatabase;

// Neither call passes a policy value, so risk level, result and request id must read back as
// absent, not as empty text. The second entry is written under the device scope and is still
// expected in the list of "local".
TEST(AuditLog, PlainEntryIsTheOwnersWithoutPolicy) {
  TestDatabase db(testing::migrated_template());
  ASSERT_TRUE(audit::insert_audit_log(db.handle(), "local", "payout_updated", "payout", 7,
                                      R"({"amount":1})"));
  ASSERT_TRUE(audit::insert_audit_log(db.handle(), kDeviceScope, "backup_created", "account",
                                      std::nullopt, std::nullopt));

  auto entries = audit::list_audit_logs(db.handle(), "local", 10);

  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 2u);
  // The list runs from newest to oldest, so the payout, written first, stands at index 1 and the
  // backup at index 0.
  const audit::AuditLogEntry& payout = (*entries)[1];
  EXPECT_EQ(payout.organization_id, 1);
  EXPECT_EQ(payout.actor, "owner");
  EXPECT_EQ(payout.action, "payout_updated");
  EXPECT_EQ(payout.entity_type, "payout");
  EXPECT_EQ(payout.entity_id, 7);
  EXPECT_EQ(payout.details_json, R"({"amount":1})");
  EXPECT_EQ(payout.risk_level, std::nullopt);
  EXPECT_EQ(payout.result, std::nullopt);
  EXPECT_EQ(payout.request_id, std::nullopt);
  // The caller passes no time, so only the length is checked: "2024-01-01 10:00:00" has 19
  // characters.
  EXPECT_EQ(payout.created_at.size(), 19u);
  EXPECT_EQ((*entries)[0].entity_id, std::nullopt);
}

TEST(AuditLog, RiskEntryStoresItsPolicyTexts) {
  TestDatabase db(testing::migrated_template());
  ASSERT_TRUE(audit::insert_risk_audit_log(
      db.handle(), kDeviceScope, "local_business_write_blocked", "banking", std::nullopt,
      std::nullopt, audit::RiskLevel::high, audit::AuditResult::denied, std::nullopt));
  ASSERT_TRUE(audit::insert_risk_audit_log(
      db.handle(), "local", "document_add", "document", std::nullopt, R"({"source":"doc-1"})",
      audit::RiskLevel::low_write, audit::AuditResult::success, "req-1"));

  // In SQLite, joining text with NULL gives NULL, and group_concat leaves NULL values out. Without
  // the coalesce the first entry, which has no request id, would vanish from the result.
  EXPECT_EQ(db.text("SELECT group_concat(risk_level || ':' || result || ':' || "
                    "coalesce(request_id, '-'), ' ') FROM audit_logs"),
            "high:denied:- low_write:success:req-1");
}

// ASSERT macros need a function that returns void, so a failed read is noted with EXPECT and
// answered with an empty list; the caller's comparison then decides.
std::vector<std::string> listed_actions(TestDatabase& db, std::string_view scope,
                                        std::int64_t limit) {
  auto entries = audit::list_audit_logs(db.handle(), scope, limit);
  EXPECT_TRUE(entries);
  std::vector<std::string> actions;
  for (const auto& entry : entries ? *entries : std::vector<AuditLogEntry>{}) {
    actions.push_back(entry.action);
  }
  return actions;
}

TEST(AuditLog, ListAnswersTheScopesAndTheDevicesNewestWithinTheLimit) {
  TestDatabase db(testing::migrated_template());
  // The rows go in from oldest to newest, so the expected lists below read in the opposite order.
  const std::pair<const char*, std::string_view> written[] = {
      {"goal_created", "local"},
      {"goal_updated", "cloud:o2"},
      {"backup_created", kDeviceScope},
      {"goal_progress_recorded", "local"},
  };
  for (const auto& [action, scope] : written) {
    ASSERT_TRUE(
        audit::insert_audit_log(db.handle(), scope, action, "business_goal", 1, std::nullopt));
  }
  // This row is the newest but names no scope, so no list below may contain it.
  db.exec("INSERT INTO audit_logs (organization_id, action, entity_type) VALUES (1, 'old', 'x')");

  using Actions = std::vector<std::string>;
  EXPECT_EQ(listed_actions(db, "local", 10),
            (Actions{"goal_progress_recorded", "backup_created", "goal_created"}));
  // The limit counts entries after the scope is applied. If it cut first, the unscoped 'old' row
  // would use up one of the two places and only goal_progress_recorded would be left.
  EXPECT_EQ(listed_actions(db, "local", 2), (Actions{"goal_progress_recorded", "backup_created"}));
  EXPECT_EQ(listed_actions(db, "cloud:o2", 10), (Actions{"backup_created", "goal_updated"}));
  EXPECT_EQ(listed_actions(db, "local", 0), Actions{});
  // Zero means no entries, but a negative limit does not: it lists all three entries that "local"
  // can see.
  EXPECT_EQ(listed_actions(db, "local", -1).size(), 3u);
}

TEST(AuditLog, NoListAnswersMoreThanItsBound) {
  TestDatabase db(testing::migrated_template());
  // The recursion yields 1 to 600, since the row with 599 still adds one more. The device scope
  // makes them visible to the "local" list.
  db.exec(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
      "INSERT INTO audit_logs (organization_id, action, entity_type, scope) "
      "SELECT 1, 'entry_' || i, 'x', 'device' FROM n");
  // A negative limit, one just above the bound and the largest integer must all end at 500
  // entries. The front is still entry_600, so the cut drops the oldest rows.
  for (const std::int64_t limit : {std::int64_t{-1}, std::int64_t{501}, INT64_MAX}) {
    const auto actions = listed_actions(db, "local", limit);
    ASSERT_EQ(actions.size(), 500u) << limit;
    EXPECT_EQ(actions.front(), "entry_600");
  }
}

TEST(AuditLog, CommittedWriteStandsWhenItsEntryFails) {
  TestDatabase db(testing::migrated_template());
  // The payout row stands for a write that is already done; the trigger then makes each insert
  // into audit_logs fail.
  db.exec(R"(
INSERT INTO payouts (id, organization_id, occurred_on, amount_cents, scope)
  VALUES (1, 1, '2024-01-01', 100, 'local');
CREATE TRIGGER refuse_audit BEFORE INSERT ON audit_logs BEGIN SELECT RAISE(ABORT, 'disk full'); END;
)");

  audit::audit_committed_write(db.handle(), "local", "payout_created", "payout", 1, std::nullopt);

  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM payouts"), 1);
  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM audit_logs"), 0);
  // The same entry written directly reports its failure, which proves that the trigger refuses it.
  // The call above met the same refusal and had to leave the payout in place.
  EXPECT_FALSE(
      audit::insert_audit_log(db.handle(), "local", "payout_created", "payout", 1, std::nullopt));
}

TEST(AuditLog, JsonFormHasItsKeysInOrderAndNullForAbsentValues) {
  const audit::AuditLogEntry entry{
      3,        1,         "owner",      "lead_deleted",       "lead", std::nullopt, std::nullopt,
      "medium", "success", std::nullopt, "2024-01-01 10:00:00"};
  // The dumped text is compared rather than parsed values, so the order of the keys counts, and a
  // key left out for an absent value would fail as well.
  EXPECT_EQ(audit::audit_log_entry_json(entry).dump(),
            R"({"id":3,"organizationId":1,"actor":"owner","action":"lead_deleted",)"
            R"("entityType":"lead","entityId":null,"detailsJson":null,"riskLevel":"medium",)"
            R"("result":"success","requestId":null,"createdAt":"2024-01-01 10:00:00"})");
}

}  // namespace
}  // namespace mirevast::audit
