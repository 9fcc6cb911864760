// The local memory store and communication profile over an encrypted live database: only the
// asked account scope is read, newest memory first.

#include <gtest/gtest.h>

#include <vector>

#include "domains/memory/communication_profile_store.hpp"
#include "domains/memory/memory_store.hpp"
#include "support/live_database.hpp"

namespace mirevast::memory {
namespace {

// Seeds rows by plain SQL, then reads them back through list_memories and
// load_communication_profile over one pooled connection. Rows of other scopes lie beside the asked
// ones with values that would show up at once if they leaked in. Each test builds the fixture
// anew, so neither sees the rows of the other.
class MemoryStoresTest : public ::testing::Test {
 protected:
  sqlite3* db() { return connection.get(); }

  testing::LiveDatabase live;
  // Must stay below live: its initialiser needs live's pool, and members are destroyed in reverse
  // order, so the connection goes before the pool.
  db::PooledConnection connection = live.pool().acquire().value();
};

std::vector<std::string> store_contents(const std::vector<MemoryRecord>& rows) {
  std::vector<std::string> out;
  for (const MemoryRecord& row : rows) {
    out.push_back(row.content);
  }
  return out;
}

TEST_F(MemoryStoresTest, ListsOneScopeNewestFirstAndFiltersByType) {
  // Inserted neither oldest nor newest first, so insertion order cannot pass for sorting. The two
  // rows of other scopes carry the latest dates and would head the list if the scope were ignored.
  live.exec(R"sql(
    INSERT INTO memories (type, content, source, validation_status, account_scope, created_at,
                          cloud_id)
      VALUES ('fact', 'alt', 'chat', 'confirmed', 'local', '2026-01-01 08:00:00', NULL),
             ('preference', 'neu', 'chat', 'pending', 'local', '2026-03-01 08:00:00', 'c-9'),
             ('fact', 'mitte', 'chat', 'rejected', 'local', '2026-02-01 08:00:00', NULL),
             ('fact', 'fremd', 'chat', 'confirmed', 'unattributed', '2026-04-01 08:00:00', NULL),
             ('fact', 'wolke', 'chat', 'confirmed', 'cloud:o1', '2026-05-01 08:00:00', NULL);
  )sql");
  auto all = list_memories(db(), "local");
  ASSERT_TRUE(all) << all.error().message;
  // The pending and the rejected row are listed too, because this listing does not filter by
  // status.
  EXPECT_EQ(store_contents(*all), (std::vector<std::string>{"neu", "mitte", "alt"}));
  EXPECT_EQ((*all)[0].type, "preference");
  EXPECT_EQ((*all)[0].validation_status, "pending");
  EXPECT_EQ((*all)[0].account_scope, "local");
  EXPECT_EQ((*all)[0].cloud_id, "c-9");
  EXPECT_EQ((*all)[0].created_at, "2026-03-01 08:00:00");

  auto facts = list_memories(db(), "local", "fact");
  ASSERT_TRUE(facts);
  EXPECT_EQ(store_contents(*facts), (std::vector<std::string>{"mitte", "alt"}));
}

TEST_F(MemoryStoresTest, ProfileOfTheScopeOrAllAbsent) {
  auto none = load_communication_profile(db(), "local");
  // A scope without a row is a success holding an empty profile, not an error.
  ASSERT_TRUE(none) << none.error().message;
  EXPECT_FALSE(none->has_any_preference());

  live.exec(R"sql(
    INSERT INTO communication_profile (account_scope, formality, confidence, source)
      VALUES ('unattributed', 'formal', 0.9, 'explicit');
    INSERT INTO communication_profile (account_scope, tone, confidence, source, updated_at)
      VALUES ('local', '', 0.3, 'inferred', '2026-01-02 03:04:05');
  )sql");
  auto local = load_communication_profile(db(), "local");
  ASSERT_TRUE(local);
  EXPECT_TRUE(local->has_any_preference());  // an empty tone is a preference
  EXPECT_EQ(local->tone, "");
  // The other scope's row holds "formal"; absence here shows that the two rows are not merged.
  EXPECT_EQ(local->formality, std::nullopt);
  EXPECT_DOUBLE_EQ(local->confidence, 0.3);
  EXPECT_EQ(local->source, "inferred");
  EXPECT_EQ(local->updated_at, "2026-01-02 03:04:05");
}

}  // namespace
}  // namespace mirevast::memory
