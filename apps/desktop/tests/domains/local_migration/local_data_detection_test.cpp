// Which local data a move would concern: only the rows of the scope "local" (and of the local
// organisation in the business tables), counted without a cloud account and without a request.

#include "domains/local_migration/local_data_detection.hpp"

#include <gtest/gtest.h>

#include "local_migration_fixture.hpp"

namespace mirevast::local_migration {
namespace {

using Detection = LocalMigrationTest;

// The whole answer is compared as text, not as parsed JSON, so a renamed, missing or reordered
// member fails here even when every value is right. Absent rows give 0 or false, and no member is
// left out or null.
TEST_F(Detection, AnEmptyDatabaseGivesZerosAndFalsesInMemberOrder) {
  EXPECT_EQ(commands.text("detect_local_data_for_migration"),
            R"({"confirmedMemoryCount":0,"hasCommunicationProfile":false,)"
            R"("hasShopConnection":false,"customerSubscriptionCount":0,"payoutCount":0,)"
            R"("leadCount":0})");
  EXPECT_TRUE(backend.requests().empty());
}

// Each table mixes rows that count with near misses that differ in one column, so a dropped
// condition in a query shows up as a wrong number. Organisation 2 exists because the fixture's
// SetUp inserts it, and its rows carry the scope "local" to show that scope alone is not enough.
TEST_F(Detection, CountsOnlyLocalRowsOfTheLocalOrganisation) {
  live.exec(
      "INSERT INTO memories (type, content, source, validation_status, account_scope) VALUES "
      "('fact', 'a', 'chat', 'confirmed', 'local'), ('goal', 'b', 'chat', 'confirmed', 'local'),"
      "('fact', 'c', 'chat', 'pending', 'local'), ('fact', 'd', 'chat', 'rejected', 'local'),"
      "('fact', 'e', 'chat', 'confirmed', 'unattributed'),"
      "('fact', 'f', 'chat', 'confirmed', 'cloud:o1');"
      "INSERT INTO communication_profile (account_scope, tone) VALUES ('cloud:o1', 'warm');"
      "INSERT INTO shopify_connections (organization_id, account_scope, shop_domain, client_id, "
      "scope) VALUES (1, 'local', 'a.example', 'c1', 'read'), (1, 'local', 'b.example', 'c2', "
      "'read');"
      "INSERT INTO subscriptions (organization_id, scope, customer_name, plan_name, "
      "amount_cents, started_at, status) VALUES (1, 'local', 'Kim', 'Pro', 900, '2026-01-01', "
      "'active'), (1, 'local', 'Lea', 'Pro', 900, '2026-01-02', 'cancelled'),"
      "(1, 'unattributed', 'Max', 'Pro', 900, '2026-01-03', 'active'),"
      "(1, 'cloud:o1', 'Ned', 'Pro', 900, '2026-01-04', 'active'),"
      "(2, 'local', 'Ole', 'Pro', 900, '2026-01-05', 'active');"
      "INSERT INTO payouts (organization_id, scope, occurred_on, amount_cents, status) VALUES "
      "(1, 'local', '2026-02-01', 100, 'draft'), (1, 'local', '2026-02-02', 200, 'confirmed'),"
      "(1, 'unattributed', '2026-02-03', 300, 'confirmed'), (2, 'local', '2026-02-04', 400, "
      "'confirmed'), (1, 'cloud:o1', '2026-02-05', 500, 'confirmed');"
      "INSERT INTO leads (organization_id, scope, platform, platform_user_id, display_name, "
      "status) VALUES (1, 'local', 'x', 'u1', 'Uwe', 'converted'), (1, 'unattributed', 'x', "
      "'u2', 'Udo', 'new'), (2, 'local', 'x', 'u3', 'Ulf', 'new');");
  // Of six memories only 'a' and 'b' are both confirmed and local, hence 2. Status does not matter
  // elsewhere: the cancelled subscription of Lea and the draft payout count, giving 2 and 2. Two
  // shop connections still give a single true, and the one profile belongs to a cloud account, so
  // that flag stays false.
  EXPECT_EQ(commands.text("detect_local_data_for_migration"),
            R"({"confirmedMemoryCount":2,"hasCommunicationProfile":false,)"
            R"("hasShopConnection":true,"customerSubscriptionCount":2,"payoutCount":2,)"
            R"("leadCount":1})");
  EXPECT_TRUE(backend.requests().empty());
}

TEST_F(Detection, TheProfileAndTheShopConnectionCountOnlyWhenLocal) {
  struct Case {
    const char* rows;
    bool has_profile;
    bool has_shop;
  };
  // The first two rows differ only in tone: without one the local profile is not reported, while
  // an empty string is enough to report it. The last two fail on one condition each, the scope and
  // then the organisation.
  const Case cases[] = {
      {"INSERT INTO communication_profile (account_scope) VALUES ('local')", false, false},
      {"INSERT INTO communication_profile (account_scope, tone) VALUES ('local', '')", true, false},
      {"INSERT INTO communication_profile (account_scope, tone) VALUES ('unattributed', 'warm')",
       false, false},
      {"INSERT INTO shopify_connections (organization_id, account_scope, shop_domain, "
       "client_id, scope) VALUES (1, 'unattributed', 'a.example', 'c', 'read')",
       false, false},
      {"INSERT INTO shopify_connections (organization_id, account_scope, shop_domain, "
       "client_id, scope) VALUES (2, 'local', 'a.example', 'c', 'read')",
       false, false},
  };
  for (const Case& c : cases) {
    // Both tables are emptied before every case, or the local profile of the second case would
    // still be there and turn the expected false of the third into true.
    live.exec("DELETE FROM communication_profile; DELETE FROM shopify_connections;");
    live.exec(c.rows);
    auto detection = detect_local_data(live.pool());
    // The result is dereferenced below, so a failed detection has to end the test here.
    ASSERT_TRUE(detection) << c.rows;
    EXPECT_EQ(detection->has_communication_profile, c.has_profile) << c.rows;
    EXPECT_EQ(detection->has_shop_connection, c.has_shop) << c.rows;
  }
}

}  // namespace
}  // namespace mirevast::local_migration
