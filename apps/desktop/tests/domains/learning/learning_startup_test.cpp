// The real program's start retires the guesses nobody has seen evidence for in 90 days, before
// the first command, and says so once in its log; what the owner said stays however old.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "db/statement.hpp"
#include "support/started_profile.hpp"

namespace mirevast::learning {
namespace {

TEST(LearningStartup, StaleGuessesRetireAtTheNextStart) {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    GTEST_SKIP() << "no D-Bus session bus; run the tests through scripts/with-keyring";
  }
  testing::StartedProfile program;
  program.with_database([](sqlite3* db) {
    ASSERT_TRUE(db::execute_script(
        db,
        "INSERT INTO learning_candidates (account_scope, kind, subject, proposal, source_class, "
        "status, last_seen_at) VALUES "
        "('local', 'ai_inferred_pattern', 'old', 'a', 'observation', 'active', "
        "datetime('now', '-91 days')), "
        "('local', 'ai_inferred_pattern', 'recent', 'b', 'observation', 'active', "
        "datetime('now', '-89 days')), "
        "('local', 'user_confirmed_fact', 'said', 'c', 'owner_statement', 'candidate', "
        "datetime('now', '-200 days'));"));
  });

  const auto result = testing::run_program(program.profile(), {"call", "list_learning"});
  ASSERT_EQ(result.exit_code, 0) << result.out;
  EXPECT_NE(result.out.find("\"status\":\"expired\""), std::string::npos) << result.out;
  program.with_database([](sqlite3* db) {
    auto stmt = db::Statement::prepare(
        db, "SELECT group_concat(subject || ':' || status) FROM learning_candidates");
    ASSERT_TRUE(stmt && stmt->step().value_or(false));
    EXPECT_EQ(stmt->column_text(0), "old:expired,recent:active,said:candidate");
  });

  std::istringstream lines(program.logs());
  int logged = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("retired learnings nobody has seen for a while") != std::string::npos) {
      ++logged;
      EXPECT_NE(line.find("aged=1"), std::string::npos) << line;
    }
  }
  EXPECT_EQ(logged, 1) << program.logs();
}

}  // namespace
}  // namespace mirevast::learning
