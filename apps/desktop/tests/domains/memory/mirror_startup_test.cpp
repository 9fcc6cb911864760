// The real program's start over a profile whose earlier run left cloud memory changes owed to
// the local copy: the start-up carries out what it can before the first command, counts what it
// cannot, and logs the job once.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "db/statement.hpp"
#include "support/started_profile.hpp"

namespace mirevast::memory {
namespace {

std::string one_text(sqlite3* db, const std::string& sql) {
  auto stmt = db::Statement::prepare(db, sql);
  EXPECT_TRUE(stmt && stmt->step().value_or(false)) << sql;
  return stmt ? stmt->column_text(0) : "";
}

TEST(MirrorStartup, OwedMirrorWorkIsCarriedOutAtTheNextStart) {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    GTEST_SKIP() << "no D-Bus session bus; run the tests through scripts/with-keyring";
  }
  testing::StartedProfile program;
  program.with_database([](sqlite3* db) {
    // The second memory has a kind this device's table cannot hold.
    ASSERT_TRUE(db::execute_script(
        db,
        "INSERT INTO memory_mirror_backlog (account_scope, cloud_id, operation, kind, content, "
        "source, validation_status, attempts, last_error) VALUES "
        "('cloud:o1', 'c1', 'upsert', 'fact', 'Kaffee schwarz.', 'manual', 'confirmed', 1, 'busy'),"
        "('cloud:o1', 'c2', 'upsert', 'mood', 'Gut gelaunt.', 'manual', 'confirmed', 1, 'busy');"));
  });

  const auto result = testing::run_program(program.profile(), {"call", "list_documents"});
  ASSERT_EQ(result.exit_code, 0) << result.out;
  program.with_database([](sqlite3* db) {
    EXPECT_EQ(one_text(db, "SELECT group_concat(cloud_id || ':' || content) FROM memories"),
              "c1:Kaffee schwarz.");
    EXPECT_EQ(one_text(db,
                       "SELECT group_concat(cloud_id || ':' || attempts) FROM "
                       "memory_mirror_backlog"),
              "c2:2");
  });

  std::istringstream lines(program.logs());
  int logged = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("finished local mirror work left over from an earlier run") !=
        std::string::npos) {
      ++logged;
      EXPECT_NE(line.find("done=1 still=1"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(logged, 1) << program.logs();
}

}  // namespace
}  // namespace mirevast::memory
