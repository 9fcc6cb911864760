// Where the database cannot be written, the user is told what it is, in German and not in the
// engine's words: a full disk at the first start and under a chat turn, and a folder, a
// read-only file or another user's file where the database belongs. Needs the session bus with
// the keyring daemon that scripts/test starts; the full disks need a tmpfs of the test's own.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <httplib.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "platform/file_error_text.hpp"
#include "support/live_database.hpp"
#include "support/serve_process.hpp"
#include "support/small_disk.hpp"
#include "support/started_profile.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRefused = "Mirevast konnte nicht starten: ";

bool keyring_session() {
  return std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr;
}

void expect_no_engine_words(const std::string& told) {
  for (const char* words :
       {"database or disk is full", "unable to open", "readonly", "migration"}) {
    EXPECT_EQ(told.find(words), std::string::npos) << told;
  }
}

TEST(UnwritableStorage, TheFirstStartOnAFullDiskSaysSoAndLeavesNoDatabase) {
  if (!keyring_session()) {
    GTEST_SKIP() << "needs the keyring session that scripts/test starts";
  }
  TempProfile profile;
  auto disk = SmallDisk::mount_on(profile.data_dir().parent_path(), 1024 * 1024);
  if (!disk) {
    GTEST_SKIP() << "no tmpfs of the test's own on this machine";
  }
  disk->leave_free(128 * 1024);
  const ProgramResult refused = run_program_keeping_stderr(profile, {"call", "get_runtime_mode"});
  EXPECT_EQ(refused.exit_code, 1);
  const std::string database = (profile.data_dir() / "kelmaro.db").string();
  EXPECT_TRUE(refused.err.starts_with(std::string(kRefused) + "Mirevast kann die Datenbank " +
                                      database + " nicht schreiben: " + platform::disk_full_text()))
      << refused.err;
  expect_no_engine_words(refused.err);
  EXPECT_FALSE(fs::exists(database));
}

TEST(UnwritableStorage, AChatTurnOnAFullDiskSaysSo) {
  if (!keyring_session()) {
    GTEST_SKIP() << "needs the keyring session that scripts/test starts";
  }
  TempProfile profile;
  auto disk = SmallDisk::mount_on(profile.data_dir().parent_path(), 32 * 1024 * 1024);
  if (!disk) {
    GTEST_SKIP() << "no tmpfs of the test's own on this machine";
  }
  ServeProcess server(profile);
  wait_until_answering(server);
  disk->leave_free(0);
  httplib::Client client = loopback_client(server.port());
  const auto res =
      client.Post("/ipc/send_message", {{"Authorization", "Bearer " + server.token()}},
                  Json{{"content", "Hallo"}, {"generationId", "g1"}, {"channel", 1}}.dump(),
                  "application/json");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 400) << res->body;
  const Json error = Json::parse(res->body, nullptr, false);
  EXPECT_EQ(error.value("code", ""), "disk_full") << res->body;
  EXPECT_EQ(error.value("message", ""), platform::disk_full_text()) << res->body;
}

// As root the program would write anything; it runs without the rights that pass over a file's
// owner and mode, as every other user does.
ProgramResult start_as_a_user(const TempProfile& profile) {
  const std::vector<std::string> call = {"call", "get_runtime_mode"};
  if (::geteuid() != 0) {
    return run_program_keeping_stderr(profile, call);
  }
  std::vector<std::string> args = {"--bounding-set", "-dac_override,-dac_read_search", "--",
                                   profile.program()};
  args.insert(args.end(), call.begin(), call.end());
  return run_program_keeping_stderr("/usr/bin/setpriv", profile, args);
}

TEST(UnwritableStorage, AFolderAReadOnlyFileOrAnotherUsersFileInTheDatabasesPlaceIsToldAsSuch) {
  if (!keyring_session()) {
    GTEST_SKIP() << "needs the keyring session that scripts/test starts";
  }
  struct Case {
    const char* name;
    std::function<bool(const fs::path&)> leave;  // false: it cannot be made here
    std::string told;                            // after the file's path
  };
  const std::vector<Case> cases = {
      {"a folder",
       [](const fs::path& file) {
         fs::remove(file);
         return fs::create_directory(file);
       },
       "An der Stelle der Datenbank {} liegt ein Ordner, keine Datei. Mirevast öffnet ihn nicht"},
      {"a read-only file", [](const fs::path& file) { return ::chmod(file.c_str(), 0400) == 0; },
       "Die Datenbank {} ist schreibgeschützt: Mirevast darf sie nicht beschreiben."},
      // Only root gives a file away; elsewhere the case cannot be made.
      {"another user's file",
       [](const fs::path& file) { return ::chown(file.c_str(), 65534, 65534) == 0; },
       "Die Datenbank {} gehört einem anderen Benutzer (Benutzerkennung 65534): Mirevast darf "
       "sie weder lesen noch beschreiben."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartedProfile started;
    const fs::path file = started.database();
    if (!c.leave(file)) {
      continue;
    }
    const std::string before = fs::is_regular_file(file) ? file_bytes(file) : "";
    const ProgramResult refused = start_as_a_user(started.profile());
    EXPECT_EQ(refused.exit_code, 1);
    std::string told = c.told;
    told.replace(told.find("{}"), 2, file.string());
    EXPECT_TRUE(refused.err.starts_with(std::string(kRefused) + told)) << refused.err;
    expect_no_engine_words(refused.err);
    if (fs::is_regular_file(file)) {
      EXPECT_EQ(file_bytes(file), before);
    }
  }
}

}  // namespace
}  // namespace mirevast::testing
