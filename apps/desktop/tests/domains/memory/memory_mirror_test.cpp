// The local half of cloud memory writes on a live database: owed work and deletion plans kept
// apart, a status folded into an owed upsert, rows that keep failing parked, and the lag with
// the newest failure. A trigger stands in for a local store that refuses a copy.

#include <gtest/gtest.h>

#include <string>

#include "domains/memory/mirror/memory_mirror.hpp"
#include "domains/memory/mirror/mirror_lag.hpp"
#include "support/live_database.hpp"

namespace mirevast::memory {
namespace {

constexpr std::string_view kMirrorScope = "cloud:o1";

class MemoryMirrorTest : public ::testing::Test {
 protected:
  // Copies whose content starts with the word are refused with the given text.
  void refuse_copies(const std::string& word, const std::string& error) {
    live.exec("CREATE TRIGGER refuse_" + word +
              " BEFORE INSERT ON memories WHEN NEW.content LIKE '" + word +
              "%' BEGIN SELECT RAISE(ABORT, '" + error + "'); END");
  }
  void accept_copies(const std::string& word) { live.exec("DROP TRIGGER refuse_" + word); }

  bool write(std::string_view id, std::string_view content, std::string_view status = "confirmed") {
    return mirror_cloud_memory_write(live.pool(), kMirrorScope, id, "fact", content, "manual",
                                     status, std::nullopt);
  }

  ReplayCounts replay() {
    auto counts = replay_mirror_backlog(live.pool());
    EXPECT_TRUE(counts) << counts.error().message;
    return counts.value_or(ReplayCounts{});
  }

  std::string lag() {
    auto connection = live.pool().acquire();
    auto read = read_mirror_lag(connection->get(), kMirrorScope);
    EXPECT_TRUE(read) << read.error().message;
    return serialize_mirror_lag(read.value_or(MirrorLag{})).dump();
  }

  std::string backlog() {
    return live.text(
        "SELECT group_concat(cloud_id || ':' || stage || ':' || operation || ':' || "
        "ifnull(validation_status, '-'), ' ') FROM (SELECT * FROM memory_mirror_backlog ORDER BY "
        "cloud_id, stage)");
  }

  std::string copies() {
    return live.text(
        "SELECT group_concat(cloud_id || ':' || validation_status, ' ') FROM (SELECT * FROM "
        "memories ORDER BY cloud_id)");
  }

  testing::LiveDatabase live;
};

TEST_F(MemoryMirrorTest, AStatusFoldsIntoTheOwedUpsertSoTheMemoryStillArrives) {
  refuse_copies("Kaffee", "disk full");
  EXPECT_FALSE(write("c1", "Kaffee schwarz", "pending"));
  EXPECT_EQ(backlog(), "c1:outstanding:upsert:pending");

  // The confirmation finds no copy; it must not erase the owed upsert.
  EXPECT_FALSE(mirror_cloud_memory_status(live.pool(), kMirrorScope, "c1", "confirmed"));
  EXPECT_EQ(backlog(), "c1:outstanding:upsert:confirmed");

  accept_copies("Kaffee");
  EXPECT_TRUE(write("c2", "Tee grün"));
  EXPECT_EQ(replay().replayed, 1);
  EXPECT_EQ(copies(), "c1:confirmed c2:confirmed");
  EXPECT_EQ(backlog(), "");
}

TEST_F(MemoryMirrorTest, PlansAndOwedWorkNeverReplaceEachOther) {
  refuse_copies("Kaffee", "disk full");
  EXPECT_FALSE(write("c1", "Kaffee schwarz"));
  ASSERT_TRUE(plan_deletion(live.pool(), kMirrorScope, "c1", "memory-delete-1"));
  EXPECT_EQ(backlog(), "c1:outstanding:upsert:confirmed c1:planned:forget:-");

  // The cloud refused the deletion: the plan goes, the owed upsert stays.
  ASSERT_EQ(abandon_plan(live.pool(), kMirrorScope, "c1", "memory-delete-1").value_or(-1), 1);
  EXPECT_EQ(backlog(), "c1:outstanding:upsert:confirmed");

  // A plan survives a write-through that succeeds.
  accept_copies("Kaffee");
  ASSERT_TRUE(plan_deletion(live.pool(), kMirrorScope, "c1", "memory-delete-2"));
  EXPECT_TRUE(write("c1", "Kaffee mit Milch"));
  EXPECT_EQ(backlog(), "c1:planned:forget:-");
  EXPECT_EQ(lag(), R"({"pending":0,"unclear":1,"since":)" +
                       live.text("SELECT json_quote(queued_at) FROM memory_mirror_backlog") +
                       R"(,"lastError":null,"parked":0})");

  // A receipt for another attempt settles nothing; the right one makes the deletion owed work.
  EXPECT_EQ(confirm_plan(live.pool(), kMirrorScope, "c1", "memory-delete-1").value_or(-1), 0);
  EXPECT_EQ(confirm_plan(live.pool(), kMirrorScope, "c1", "memory-delete-2").value_or(-1), 1);
  EXPECT_EQ(backlog(), "c1:outstanding:forget:-");
  EXPECT_EQ(replay().replayed, 1);
  EXPECT_EQ(copies(), "");
  EXPECT_EQ(lag(), R"({"pending":0,"unclear":0,"since":null,"lastError":null,"parked":0})");
}

TEST_F(MemoryMirrorTest, ARowThatKeepsFailingIsParkedAndTheNewestErrorIsReported) {
  refuse_copies("Zebra", "zz first failure");
  EXPECT_FALSE(write("c1", "Zebra gestreift"));
  for (int pass = 2; pass <= kParkedAfterAttempts; ++pass) {
    EXPECT_EQ(replay().left, 1) << pass;
  }
  EXPECT_EQ(live.integer("SELECT attempts FROM memory_mirror_backlog"), kParkedAfterAttempts);
  // Parked: no pass tries it again.
  EXPECT_EQ(replay().left, 0);
  EXPECT_EQ(live.integer("SELECT attempts FROM memory_mirror_backlog"), kParkedAfterAttempts);

  // A newer failure with a text that sorts first is still the one reported.
  refuse_copies("Affe", "aa newer failure");
  live.exec("UPDATE memory_mirror_backlog SET failed_at = '2026-01-01 00:00:00.000'");
  EXPECT_FALSE(write("c2", "Affe braun"));
  const std::string reported = lag();
  EXPECT_NE(reported.find(R"("pending":2,"unclear":0,)"), std::string::npos) << reported;
  EXPECT_NE(reported.find(R"("lastError":"aa newer failure","parked":1})"), std::string::npos)
      << reported;
}

}  // namespace
}  // namespace mirevast::memory
