// The lead commands through the built programs, signed out: the development build makes a
// lead once, the shipped build refuses the local write with one audit row and still lists.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "base/json.hpp"
#include "support/started_profile.hpp"

namespace mirevast::networking {
namespace {

// Both builds get this same request, so a difference in their answers comes from the build.
const Json kAnna = {{"platform", "tiktok"},
                    {"platformUserId", "anna.k"},
                    {"displayName", "Anna"},
                    {"sourceContentId", nullptr}};

// Each call runs the program anew on the started profile, so what one call leaves for the next has
// to be stored in that profile.
class NetworkingProgramTest : public ::testing::Test {
 protected:
  // Without a session bus the tests are skipped instead of failing. A skip in SetUp also keeps the
  // test body from running.
  void SetUp() override {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
      GTEST_SKIP() << "no D-Bus session bus; run the tests through scripts/with-keyring";
    }
  }

  testing::ProgramResult call(const testing::StartedProfile& started, std::string_view command,
                              const Json& args) {
    return testing::run_program(started.profile(), {"call", std::string(command), args.dump()});
  }

  std::int64_t count(const testing::StartedProfile& started, const std::string& sql) {
    // Stays at -1 if the statement cannot be prepared or yields no row. No count(*) can be -1, so
    // a broken query fails the comparison and is not taken for zero.
    std::int64_t value = -1;
    started.with_database([&](sqlite3* db) {
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
      if (sqlite3_step(stmt) == SQLITE_ROW) {
        value = sqlite3_column_int64(stmt, 0);
      }
      // Also reached when preparing failed; finalizing a null statement does nothing.
      sqlite3_finalize(stmt);
    });
    return value;
  }
};

TEST_F(NetworkingProgramTest, TheDevelopmentBuildMakesALeadOnce) {
  const testing::StartedProfile started(testing::Program::development);
  const testing::ProgramResult made = call(started, "create_lead", kAnna);
  ASSERT_EQ(made.exit_code, 0) << made.out;
  const Json lead = Json::parse(made.out);
  // Eleven is the number of fields in a lead's answer, counting those that are null.
  EXPECT_EQ(lead.size(), 11u);
  EXPECT_EQ(lead["aiScore"], 40);
  EXPECT_EQ(lead["status"], "new");
  const testing::ProgramResult again = call(started, "create_lead", kAnna);
  ASSERT_EQ(again.exit_code, 0) << again.out;
  // The second run finds the id made by the first, so the lead outlived the process that created
  // it.
  EXPECT_EQ(Json::parse(again.out)["id"], lead["id"]);
}

TEST_F(NetworkingProgramTest, TheShippedBuildRefusesTheLocalWrite) {
  const testing::StartedProfile started(testing::Program::shipped);
  const testing::ProgramResult refused = call(started, "create_lead", kAnna);
  // A refused command ends with exit code 1, yet its output is still JSON that can be parsed for
  // the message.
  EXPECT_EQ(refused.exit_code, 1);
  EXPECT_EQ(Json::parse(refused.out),
            (Json{{"message",
                   "CLOUD_REQUIRED: Diese Version von Mirevast verlangt eine aktive "
                   "Cloud-Verbindung für Geschäftsdaten. Lokale Daten sind hier nur ein Lesecache "
                   "— bitte melde dich an, um zu schreiben."}}));
  // Read from the profile's own database, because the answer only carries the text. The refusal
  // must leave this one row and, as the next check shows, no lead.
  EXPECT_EQ(count(started,
                  "SELECT count(*) FROM audit_logs WHERE action = 'local_business_write_blocked' "
                  "AND entity_type = 'networking' AND risk_level = 'high' AND result = 'denied'"),
            1);
  EXPECT_EQ(count(started, "SELECT count(*) FROM leads"), 0);
  // Reading is still allowed: the list ends with exit code 0 and an empty array, not with the
  // refusal.
  const testing::ProgramResult listed = call(started, "list_leads", Json::object());
  ASSERT_EQ(listed.exit_code, 0) << listed.out;
  EXPECT_EQ(Json::parse(listed.out), Json::array());
}

}  // namespace
}  // namespace mirevast::networking
