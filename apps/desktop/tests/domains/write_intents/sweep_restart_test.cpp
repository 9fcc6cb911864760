// The real program and keyring: an intent an earlier run left open is settled at the next start
// when its payout row exists, and the start says so in its log.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "db/cipher/connection.hpp"
#include "db/statement.hpp"
#include "support/live_database.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::write_intents {
namespace {

namespace fs = std::filesystem;
using testing::run_program;
using testing::shell_output;

// The counters follow this text directly on the same log line, so the test can find the sweep by
// it and read the numbers from its end.
constexpr std::string_view kSweepLine =
    "asked the store about write attempts left open by an earlier run";

// Joins the files in the order the directory gives them, which is unspecified, so callers may
// search for a line but not rely on the order of lines from different files.
std::string logs_of(const fs::path& dir) {
  std::string all;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    all += text.str();
  }
  return all;
}

TEST(SweepRestart, TheNextStartSettlesWhatWasWritten) {
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    GTEST_SKIP() << "no D-Bus session bus; scripts/test runs this against a private keyring";
  }
  testing::TempProfile profile;
  // The keyring outlives the temporary profile, so the process id keeps the entries of parallel or
  // earlier test runs apart. The variable must be set before the first start, since the program
  // inherits it.
  const std::string suffix = "sweep-" + std::to_string(getpid());
  setenv("MIREVAST_CREDENTIAL_SCOPE", suffix.c_str(), 1);
  // The first start creates the database and its key, which the steps below need. With no intent
  // left open it must not log the sweep.
  ASSERT_EQ(run_program(profile, {"call", "get_runtime_mode"}).exit_code, 0);
  EXPECT_EQ(logs_of(profile.log_dir()).find(kSweepLine), std::string::npos);

  const std::string hex = shell_output("secret-tool lookup service com.kelmaro.app." + suffix +
                                       " entry db_encryption_key");
  const auto key = db::cipher::Key::parse("x'" + hex + "'");
  ASSERT_TRUE(key);
  const fs::path file = profile.data_dir() / "kelmaro.db";
  {
    auto db = db::cipher::open(file, key);
    ASSERT_TRUE(db);
    // 'written' has a payout with its operation id and can be settled; 'lost' has no invoice and
    // must stay open.
    ASSERT_TRUE(db::execute_script(
        db->get(),
        "INSERT INTO write_intents (id, scope, kind, target, arguments) VALUES "
        "('written', 'local', 'payout', '', '{}'), ('lost', 'local', 'invoice', '', '{}');"
        "INSERT INTO payouts (organization_id, occurred_on, amount_cents, scope, "
        "agent_operation_id) VALUES (1, '2026-01-02', 100, 'local', 'written');"));
  }
  ASSERT_EQ(run_program(profile, {"call", "get_runtime_mode"}).exit_code, 0);
  const std::string logs = logs_of(profile.log_dir());
  // The first start logged no such line, so a match comes from the second.
  const std::size_t line = logs.find(kSweepLine);
  ASSERT_NE(line, std::string::npos) << logs;
  // The 36 characters are the length of the expected counters, 10 + 13 + 13, with their leading
  // spaces.
  EXPECT_EQ(logs.substr(line + kSweepLine.size(), 36), " settled=1 still_open=1 unanswered=0");
  EXPECT_EQ(testing::read_text(file, key,
                               "SELECT group_concat(id || ':' || status, ' ') FROM (SELECT * FROM "
                               "write_intents ORDER BY id)"),
            "lost:pending written:settled");

  // Clears the entries under this run's own service name, which deleting the profile would leave
  // in the keyring.
  shell_output("secret-tool clear service com.kelmaro.app." + suffix);
  unsetenv("MIREVAST_CREDENTIAL_SCOPE");
}

}  // namespace
}  // namespace mirevast::write_intents
