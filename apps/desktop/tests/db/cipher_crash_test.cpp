// A writer killed at random moments: every time the database must open again with a clean
// integrity check (the hot journal rolled back through the codec), and no journal it left
// behind may hold plaintext, whether hot or kept empty between transactions.

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <vector>

#include "db/cipher_fixture.hpp"
#include "db/pool.hpp"
#include "support/writer_child.hpp"

namespace mirevast::db::cipher {
namespace {

using namespace testing;

constexpr const char* kWriterVariable = "MIREVAST_CIPHER_CRASH_DB";
const std::string kCrashMarker = "Lohnabrechnung-vertraulich";
constexpr int kKills = 50;
TEST(CipherCrash, WriterLoop) {
  const char* path = std::getenv(kWriterVariable);
  if (!path)
    GTEST_SKIP() << "runs only as the child of the kill test";
  // Through the pool, as the program writes: its journal kept between transactions.
  auto pool = Pool::open(path, raw_key());
  ASSERT_TRUE(pool) << pool.error().message;
  auto connection = (*pool)->acquire();
  ASSERT_TRUE(connection) << connection.error().message;
  sqlite3* db = connection->get();
  mirevast::testing::report_writing();
  for (int round = 0;; ++round) {
    exec(db, "BEGIN");
    exec(db, "UPDATE notes SET body = '" + kCrashMarker + " " + std::to_string(round) +
                 " ' || id || randomblob(40)");
    exec(db, "INSERT INTO notes(body) VALUES ('" + kCrashMarker + " neu')");
    exec(db, "DELETE FROM notes WHERE id IN (SELECT id FROM notes LIMIT 1)");
    exec(db, "COMMIT");
  }
}

TEST(CipherCrash, EveryKillLeavesADatabaseThatOpensClean) {
  if (std::getenv(kWriterVariable))
    GTEST_SKIP();
  ScratchDir dir;
  const auto path = dir / "kelmaro.db";
  {
    auto db = open_or_fail(path, raw_key());
    fill_notes(db.get(), 2000, kCrashMarker);
  }
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay_ms(20, 200);
  int hot_journals = 0;
  for (int kill_number = 0; kill_number < kKills; ++kill_number) {
    const mirevast::testing::WriterChild writer = mirevast::testing::spawn_writer_child(
        "CipherCrash.WriterLoop", {{kWriterVariable, path.string()}});
    ASSERT_GT(writer.pid, 0);
    ASSERT_TRUE(
        mirevast::testing::kill_while_writing(writer, std::chrono::milliseconds(delay_ms(random))))
        << "the writer did not start within 30 s";

    const std::string journal = file_bytes(dir / "kelmaro.db-journal");
    if (!journal.empty())
      ++hot_journals;
    ASSERT_EQ(journal.find(kCrashMarker), std::string::npos) << "seed " << seed;
    auto db = open_or_fail(path, raw_key());
    ASSERT_EQ(query_text(db.get(), "PRAGMA integrity_check"), "ok")
        << "seed " << seed << ", kill " << kill_number;
    EXPECT_EQ(query_text(db.get(), "SELECT count(*) FROM notes"), "2000");
  }
  EXPECT_GT(hot_journals, 0) << "no kill landed inside a transaction";
}

}  // namespace
}  // namespace mirevast::db::cipher
