// A writer killed at random points of a loop of opens, local payout writes and settles: after
// every kill the start-up sweep settles each intent whose payout exists, leaves the others open,
// and no payout is stored twice.

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <random>
#include <vector>

#include "db/statement.hpp"
#include "domains/write_intents/reconcile.hpp"
#include "domains/write_intents/write_intent_store.hpp"
#include "support/live_database.hpp"
#include "support/writer_child.hpp"

namespace mirevast::write_intents {
namespace {

constexpr const char* kWriterDb = "MIREVAST_INTENT_KILL_DB";
constexpr const char* kWriterRecord = "MIREVAST_INTENT_KILL_RECORD";
constexpr int kKills = 20;
// What the front end and a local payout write do, over and over: open, write, settle.
TEST(IntentKill, WriterLoop) {
  const char* path = std::getenv(kWriterDb);
  const char* record = std::getenv(kWriterRecord);
  if (!path || !record) {
    GTEST_SKIP() << "runs only as the child of the kill test";
  }
  auto pool = db::Pool::open(path, testing::device_key()).value();
  auto connection = pool->acquire().value();
  sqlite3* db = connection.get();
  testing::report_writing();
  for (int round = 0;; ++round) {
    const std::string id = std::string(record) + "-" + std::to_string(round);
    auto opened = open_write_intent(db, "local", id, "payout", record,
                                    "{\"round\":" + std::to_string(round) + "}");
    ASSERT_TRUE(opened && opened->result == OpenResult::started);
    auto insert = db::Statement::prepare(
        db,
        "INSERT INTO payouts (organization_id, occurred_on, amount_cents, scope, "
        "agent_operation_id) VALUES (1, '2026-01-02', 100, 'local', ?)");
    ASSERT_TRUE(insert && insert->bind_text(1, id).run());
    ASSERT_TRUE(
        settle_write_intent_row(db, "local", id, std::to_string(sqlite3_last_insert_rowid(db))));
  }
}

TEST(IntentKill, TheSweepSettlesExactlyTheWritesThatLanded) {
  if (std::getenv(kWriterDb)) {
    GTEST_SKIP();
  }
  testing::LiveDatabase live;
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay_ms(5, 80);
  std::int64_t left_pending = 0;
  std::uint64_t swept = 0;
  for (int kill_number = 0; kill_number < kKills; ++kill_number) {
    // Each writer writes against a record of its own, since the one before may have left its
    // record held by an open intent.
    const testing::WriterChild writer = testing::spawn_writer_child(
        "IntentKill.WriterLoop",
        {{kWriterDb, live.file().string()}, {kWriterRecord, std::to_string(kill_number)}});
    ASSERT_GT(writer.pid, 0);
    ASSERT_TRUE(testing::kill_while_writing(writer, std::chrono::milliseconds(delay_ms(random))))
        << "the writer did not start within 30 s";

    swept += sweep_write_intents_at_start(live.pool()).settled;
    const std::string at = "seed " + std::to_string(seed) + ", kill " + std::to_string(kill_number);
    EXPECT_EQ(live.integer("SELECT COUNT(*) FROM write_intents AS w WHERE status = 'pending' "
                           "AND EXISTS (SELECT 1 FROM payouts WHERE agent_operation_id = w.id)"),
              0)
        << at;
    EXPECT_EQ(live.integer("SELECT COUNT(*) FROM write_intents AS w WHERE status = 'settled' "
                           "AND result_id IS NOT (SELECT CAST(id AS TEXT) FROM payouts WHERE "
                           "agent_operation_id = w.id)"),
              0)
        << at;
    EXPECT_EQ(live.integer("SELECT COUNT(*) FROM payouts"),
              live.integer("SELECT COUNT(*) FROM write_intents WHERE status = 'settled'"))
        << at;
    EXPECT_EQ(live.integer("SELECT COUNT(*) FROM (SELECT agent_operation_id FROM payouts GROUP "
                           "BY agent_operation_id HAVING COUNT(*) > 1)"),
              0)
        << at;
    left_pending = live.integer("SELECT COUNT(*) FROM write_intents WHERE status = 'pending'");
  }
  EXPECT_LE(left_pending, kKills);
  EXPECT_GT(live.integer("SELECT COUNT(*) FROM payouts"), 0);
  std::cout << "payouts " << live.integer("SELECT COUNT(*) FROM payouts")
            << ", settled by the sweep " << swept << ", left open " << left_pending << "\n";
}

}  // namespace
}  // namespace mirevast::write_intents
