#pragma once
// The app-control commands on a live database, with the machine's program lookup over a home
// folder of the test's own: XDG_DATA_DIRS and PATH point into it, so the desktop entries and
// scripts a test writes there are what the lookup finds. GIO reads the data folders once per
// process, so the entries are written before the first command.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "domains/app_control/app_control_service.hpp"
#include "support/live_commands_test.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::app_control {

class AppAccessTest : public testing::LiveCommandsTest {
 protected:
  AppAccessTest() : LiveCommandsTest(runtime::RuntimeMode::development) {}
  // The home folder and the database's folder each in a folder of its own in `homes`, not in
  // the temporary folder.
  explicit AppAccessTest(const std::filesystem::path& homes)
      : LiveCommandsTest(runtime::RuntimeMode::development, homes),
        home_(testing::Program::shipped, homes) {}

  void SetUp() override {
    LiveCommandsTest::SetUp();
    const auto root = home_.root();
    std::filesystem::create_directories(root / "share/applications");
    std::filesystem::create_directories(root / "bin");
    set_variable("HOME", root.string());
    set_variable("XDG_DATA_HOME", (root / "data").string());
    set_variable("XDG_STATE_HOME", (root / "state").string());
    set_variable("XDG_DATA_DIRS", (root / "share").string());
    set_variable("PATH", (root / "bin").string() + ":/usr/bin:/bin");
  }

  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

  std::filesystem::path home(const std::string& below = {}) const {
    return below.empty() ? home_.root() : home_.root() / below;
  }

  // An executable script at the path below the home folder.
  std::filesystem::path script(const std::string& below) {
    const auto path = home(below);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\nexit 0\n";
    ::chmod(path.c_str(), 0755);
    return path;
  }

  void desktop_entry(const std::string& file, const std::string& body) {
    std::ofstream(home("share/applications/" + file)) << "[Desktop Entry]\nType=Application\n"
                                                      << body;
  }

  Json entry_of(const Json& list, std::string_view key) {
    for (const Json& entry : list) {
      if (entry["appKey"] == key) {
        return entry;
      }
    }
    return nullptr;
  }

  Json list() { return call("app_control_list"); }

  // Until the test ends: the variable set.
  void set_variable(const std::string& name, const std::string& value) {
    remember(name);
    ::setenv(name.c_str(), value.c_str(), 1);
  }

  // Until the test ends: the variable unset, so the program takes its default.
  void unset_variable(const std::string& name) {
    remember(name);
    ::unsetenv(name.c_str());
  }

  platform::ProgramLookup* lookup() { return state.service<AppControlService>().programs(); }

  std::string last_audit_details() {
    return live.text("SELECT details_json FROM audit_logs ORDER BY id DESC LIMIT 1");
  }

 private:
  void remember(const std::string& name) {
    const char* old = std::getenv(name.c_str());
    saved_.emplace(name, old == nullptr ? std::nullopt : std::optional<std::string>(old));
  }

  testing::TempProfile home_;
  std::map<std::string, std::optional<std::string>> saved_;
};

}  // namespace mirevast::app_control
