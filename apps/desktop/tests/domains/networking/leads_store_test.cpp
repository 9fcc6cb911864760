// Local leads over an encrypted live database: one organisation and scope, best rated first,
// then the newest, then the lowest id.

#include "domains/networking/leads_store.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/live_database.hpp"

namespace mirevast::networking {
namespace {

// Reduces the rows to their names in the order loaded, so that one comparison covers both the
// filter and the ranking.
std::vector<std::string> names(const std::vector<LeadRecord>& rows) {
  std::vector<std::string> out;
  for (const LeadRecord& row : rows) {
    out.push_back(row.display_name);
  }
  return out;
}

TEST(LeadsStore, LoadsOneOrganisationAndScopeInRatingOrder) {
  testing::LiveDatabase live;
  // Top comes first by its score of 90 although it is the oldest. Among those with 50, Neu is
  // newest, while Alt and Gleich share a date and fall back to ids 1 and 3. The last three rows
  // score 99 and would lead the list if another scope or organisation slipped in.
  live.exec(R"sql(
    INSERT INTO organizations (id, name) VALUES (2, 'Andere');
    INSERT INTO leads (id, organization_id, scope, platform, platform_user_id, display_name,
                       status, ai_score, source_content_id, created_at)
      VALUES (1, 1, 'local', 'instagram', 'a', 'Alt', 'new', 50, NULL, '2026-01-01 00:00:00'),
             (2, 1, 'local', 'tiktok', 'b', 'Neu', 'converted', 50, 'v-1', '2026-02-01 00:00:00'),
             (3, 1, 'local', 'tiktok', 'c', 'Gleich', 'new', 50, NULL, '2026-01-01 00:00:00'),
             (4, 1, 'local', 'instagram', 'd', 'Top', 'new', 90, NULL, '2025-01-01 00:00:00'),
             (5, 1, 'unattributed', 'instagram', 'e', 'Fremd', 'new', 99, NULL, '2026-01-01'),
             (6, 1, 'cloud:o1', 'instagram', 'f', 'Wolke', 'new', 99, NULL, '2026-01-01'),
             (7, 2, 'local', 'instagram', 'g', 'Andere', 'new', 99, NULL, '2026-01-01');
  )sql");
  auto connection = live.pool().acquire();
  ASSERT_TRUE(connection);
  auto rows = load_leads(connection->get(), 1, "local");
  ASSERT_TRUE(rows) << rows.error().message;
  EXPECT_EQ(names(*rows), (std::vector<std::string>{"Top", "Neu", "Alt", "Gleich"}));
  // Index 1 is Neu, the one local row with a source id. Index 2 is Alt, whose NULL must arrive as
  // an empty optional and not as an empty string.
  EXPECT_EQ((*rows)[1].platform, "tiktok");
  EXPECT_EQ((*rows)[1].platform_user_id, "b");
  EXPECT_EQ((*rows)[1].source_content_id, "v-1");
  EXPECT_EQ((*rows)[1].ai_score, 50);
  EXPECT_EQ((*rows)[2].source_content_id, std::nullopt);

  // The optional status narrows the same organisation and scope, leaving one of the four leads.
  auto converted = load_leads(connection->get(), 1, "local", "converted");
  ASSERT_TRUE(converted);
  EXPECT_EQ(names(*converted), (std::vector<std::string>{"Neu"}));
}

}  // namespace
}  // namespace mirevast::networking
