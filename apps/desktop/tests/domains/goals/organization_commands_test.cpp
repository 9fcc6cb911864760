// The device's organisation and its security log: the name read, trimmed and renamed with an
// audit entry of the device, and the log listing the current account's entries and the
// device's, newest first, within a bound.

#include <gtest/gtest.h>

#include <string>

#include "domains/goals/goals_fixture.hpp"

namespace mirevast::goals {
namespace {

// The steps share one database and build on each other: the later checks rely on the name set by
// the first rename and on the single log entry it leaves.
TEST_F(GoalCommandsTest, TheOrganisationIsRenamedTrimmedAndAudited) {
  const Json organization = call("get_organization");
  EXPECT_EQ(organization["id"], 1);
  EXPECT_EQ(organization["name"], "My Business");
  EXPECT_EQ(organization["timezone"], "UTC");
  // Nineteen characters fit a timestamp like 2025-03-01 10:00:00: ten for the date, one separator
  // and eight for the time.
  EXPECT_EQ(organization["createdAt"].get<std::string>().size(), 19u);

  // The name ends in a no-break space, two bytes in UTF-8, so trimming ASCII blanks alone would
  // leave it behind. The space inside the name has to survive.
  const Json renamed = call("rename_organization", {{"name", "  Müller GmbH\u00a0 "}});
  EXPECT_EQ(renamed["name"], "Müller GmbH");
  EXPECT_EQ(call("get_organization")["name"], "Müller GmbH");

  // A tab and an ideographic space trim down to nothing, which counts as an empty name. The
  // refusal must leave the stored name as it was.
  EXPECT_EQ(call("rename_organization", {{"name", " \t\u3000"}}),
            message_of("Der Name darf nicht leer sein."));
  EXPECT_EQ(call("get_organization")["name"], "Müller GmbH");

  // With the newest entry first, an id of 1 also shows that neither the reads nor the refused
  // rename added an entry.
  EXPECT_EQ(call("list_audit_log", {{"limit", 1}}),
            Json::array({Json{{"id", 1},
                              {"organizationId", 1},
                              {"actor", "owner"},
                              {"action", "organization_renamed"},
                              {"entityType", "organization"},
                              {"entityId", 1},
                              {"detailsJson", nullptr},
                              {"riskLevel", nullptr},
                              {"result", nullptr},
                              {"requestId", nullptr},
                              {"createdAt", live.text("SELECT created_at FROM audit_logs")}}}));
  EXPECT_EQ(live.text("SELECT scope FROM audit_logs"), "device");
}

TEST_F(GoalCommandsTest, TheLogListsThisAccountsEntriesAndTheDevices) {
  // The rows give no created_at, so the expected order is the reverse of insertion. The cloud:o2
  // row belongs to an account that is not in use here and must drop out, leaving three of four.
  live.exec(
      "INSERT INTO audit_logs (organization_id, action, entity_type, scope) VALUES "
      "(1, 'goal_created', 'business_goal', 'cloud:o2'), "
      "(1, 'backup_created', 'account', 'device'), "
      "(1, 'lead_deleted', 'lead', 'local')");
  live.exec(
      "INSERT INTO audit_logs (organization_id, action, entity_type, risk_level, result, scope) "
      "VALUES (1, 'goal_deleted', 'business_goal', 'high', 'denied', 'local')");
  const Json listed = call("list_audit_log", {{"limit", 100}});
  ASSERT_EQ(listed.size(), 3u) << listed.dump();
  EXPECT_EQ(listed[0]["action"], "goal_deleted");
  EXPECT_EQ(listed[0]["riskLevel"], "high");
  EXPECT_EQ(listed[0]["result"], "denied");
  EXPECT_EQ(listed[1]["action"], "lead_deleted");
  EXPECT_EQ(listed[2]["action"], "backup_created");
  EXPECT_FALSE(listed[0].contains("scope"));

  // Zero yields no entries, while a negative limit lifts the bound instead of emptying the list. A
  // fraction is answered with an error text and is not rounded.
  EXPECT_EQ(call("list_audit_log", {{"limit", 0}}), Json::array());
  EXPECT_EQ(call("list_audit_log", {{"limit", -1}}).size(), 3u);
  EXPECT_TRUE(call("list_audit_log", {{"limit", 2.5}}).is_string());
}

}  // namespace
}  // namespace mirevast::goals
