// The shipped build refuses local business writes with the CLOUD_REQUIRED text and one audit row
// per refusal; the other builds let the write go ahead.

#include <gtest/gtest.h>

#include "db/migrations.hpp"
#include "db/pool.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/account/local_write_block.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::account {
namespace {

// Runs a query and answers the first column of its first row, or -1 when there is none. A
// statement that fails to prepare ends there as well, because stepping a null statement yields no
// row and finalizing it does nothing. The tests use it to count audit rows after calling the write
// block in different runtime modes, with a real pool and with a null one.
std::int64_t scalar(sqlite3* db, const char* sql) {
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  std::int64_t value = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
  sqlite3_finalize(stmt);
  return value;
}

TEST(LocalWriteBlock, RefusesAndAuditsInTheShippedBuild) {
  testing::TempProfile profile;
  auto pool = db::Pool::open(profile.root() / "kelmaro.db", std::nullopt);
  ASSERT_TRUE(pool);
  {
    // The inner scope gives this connection up before the pool is handed to the code under test.
    auto c = (*pool)->acquire();
    ASSERT_TRUE(db::run_migrations(c->get()));
  }
  // Two refusals, so that the final count of 2 proves one audit row per call rather than one per
  // kind.
  for (int i = 0; i < 2; ++i) {
    auto refusal = account::block_local_business_write(*pool, "payout",
                                                       runtime::RuntimeMode::production_cloud);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->kind, AccountError::Kind::cloud_required);
    const commands::CommandError failure = to_failure(*refusal);
    EXPECT_TRUE(failure.message.starts_with(
        "CLOUD_REQUIRED: Diese Version von Mirevast verlangt eine aktive Cloud-Verbindung"));
    // CLOUD_REQUIRED travels at the start of the message; the separate code field stays empty.
    EXPECT_EQ(failure.code, std::nullopt);
  }
  auto c = (*pool)->acquire();
  EXPECT_EQ(scalar(c->get(),
                   "SELECT COUNT(*) FROM audit_logs WHERE action = 'local_business_write_blocked'"
                   " AND entity_type = 'payout' AND risk_level = 'high' AND result = 'denied'"
                   " AND actor = 'owner' AND entity_id IS NULL"),
            2);
}

// The refusal must not depend on the audit row: with no pool to write to, the answer is the same.
TEST(LocalWriteBlock, AnswersTheRefusalWithoutADatabase) {
  auto refusal = account::block_local_business_write(nullptr, "banking",
                                                     runtime::RuntimeMode::production_cloud);
  ASSERT_TRUE(refusal);
  EXPECT_EQ(refusal->kind, AccountError::Kind::cloud_required);
}

TEST(LocalWriteBlock, OtherBuildsWriteLocally) {
  for (runtime::RuntimeMode mode :
       {runtime::RuntimeMode::development, runtime::RuntimeMode::test}) {
    // An empty optional means the write may go ahead; the null pool shows that this answer needs
    // no database.
    EXPECT_EQ(account::block_local_business_write(nullptr, "trading", mode), std::nullopt);
  }
  EXPECT_EQ(runtime::runtime_mode_text(runtime::RuntimeMode::test), "test");
}

}  // namespace
}  // namespace mirevast::account
