// The audit log writers and reader on a real database.

#include "domains/audit/audit_log.hpp"

#include <gtest/gtest.h>

#include "support/test_database.hpp"

namespace mirevast::audit {
namespace {

using testing::TestDatabase;

TEST(AuditLog, PlainEntryIsTheOwnersWithoutPolicy) {
  TestDatabase db(testing::migrated_template());
  ASSERT_TRUE(
      audit::insert_audit_log(db.handle(), "payout_updated", "payout", 7, R"({"amount":1})"));
  ASSERT_TRUE(audit::insert_audit_log(db.handle(), "backup_created", "account", std::nullopt,
                                      std::nullopt));

  auto entries = audit::list_audit_logs(db.handle(), 10);

  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 2u);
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
  EXPECT_EQ(payout.created_at.size(), 19u);
  EXPECT_EQ((*entries)[0].entity_id, std::nullopt);
}

TEST(AuditLog, RiskEntryStoresItsPolicyTexts) {
  TestDatabase db(testing::migrated_template());
  ASSERT_TRUE(audit::insert_risk_audit_log(db.handle(), "local_business_write_blocked", "banking",
                                           std::nullopt, std::nullopt, audit::RiskLevel::high,
                                           audit::AuditResult::denied, std::nullopt));
  ASSERT_TRUE(audit::insert_risk_audit_log(db.handle(), "document_add", "document", std::nullopt,
                                           R"({"source":"doc-1"})", audit::RiskLevel::low_write,
                                           audit::AuditResult::success, "req-1"));

  EXPECT_EQ(db.text("SELECT group_concat(risk_level || ':' || result || ':' || "
                    "coalesce(request_id, '-'), ' ') FROM audit_logs"),
            "high:denied:- low_write:success:req-1");
}

TEST(AuditLog, ListAnswersTheNewestWithinTheLimit) {
  TestDatabase db(testing::migrated_template());
  for (const char* action : {"goal_created", "goal_updated", "goal_progress_recorded"}) {
    ASSERT_TRUE(audit::insert_audit_log(db.handle(), action, "business_goal", 1, std::nullopt));
  }

  auto two = audit::list_audit_logs(db.handle(), 2);
  auto none = audit::list_audit_logs(db.handle(), 0);

  ASSERT_TRUE(two);
  ASSERT_EQ(two->size(), 2u);
  EXPECT_EQ((*two)[0].action, "goal_progress_recorded");
  EXPECT_EQ((*two)[1].action, "goal_updated");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

TEST(AuditLog, CommittedWriteStandsWhenItsEntryFails) {
  TestDatabase db(testing::migrated_template());
  db.exec(R"(
INSERT INTO payouts (id, organization_id, occurred_on, amount_cents, scope)
  VALUES (1, 1, '2024-01-01', 100, 'local');
CREATE TRIGGER refuse_audit BEFORE INSERT ON audit_logs BEGIN SELECT RAISE(ABORT, 'disk full'); END;
)");

  audit::audit_committed_write(db.handle(), "payout_created", "payout", 1, std::nullopt);

  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM payouts"), 1);
  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM audit_logs"), 0);
  EXPECT_FALSE(audit::insert_audit_log(db.handle(), "payout_created", "payout", 1, std::nullopt));
}

TEST(AuditLog, JsonFormHasItsKeysInOrderAndNullForAbsentValues) {
  const audit::AuditLogEntry entry{
      3,        1,         "owner",      "lead_deleted",       "lead", std::nullopt, std::nullopt,
      "medium", "success", std::nullopt, "2024-01-01 10:00:00"};
  EXPECT_EQ(audit::audit_log_entry_json(entry).dump(),
            R"({"id":3,"organizationId":1,"actor":"owner","action":"lead_deleted",)"
            R"("entityType":"lead","entityId":null,"detailsJson":null,"riskLevel":"medium",)"
            R"("result":"success","requestId":null,"createdAt":"2024-01-01 10:00:00"})");
}

}  // namespace
}  // namespace mirevast::audit
