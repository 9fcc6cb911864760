#pragma once
// Programs of the test's own, added and released through the commands: shell scripts that
// write their arguments to a file beside them, or that start the GTK test window under a name
// of their own, so that its windows carry that name as their class.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "domains/app_control/app_access_fixture.hpp"

namespace mirevast::app_control {

inline const std::vector<std::string> kCustomCapabilities = {"launch",    "focus",     "open_path",
                                                             "type_text", "send_keys", "mouse"};

class ReleasedProgramTest : public AppAccessTest {
 protected:
  using AppAccessTest::AppAccessTest;

  // A script at bin/<name> that writes "<count>:<arguments>" to bin/<name>.argv, then runs the
  // rest of its body.
  std::filesystem::path argv_writer(const std::string& name, const std::string& rest = "exit 0") {
    const auto path = home("bin/" + name);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\nprintf '%s:%s' \"$#\" \"$*\" > \"$0.argv\"\n"
                        << rest << "\n";
    ::chmod(path.c_str(), 0755);
    return path;
  }

  // A script at bin/<name> that starts the test window as <name>; its field's text goes to
  // bin/<name>.text.
  std::filesystem::path window_program(const std::string& name,
                                       const std::string& options = "--focus text") {
    const auto path = home("bin/" + name);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/bash\nexec -a " << name << " " << MIREVAST_TEST_WINDOW_BINARY
                        << " --echo \"$0.text\" " << options << " \"$@\"\n";
    ::chmod(path.c_str(), 0755);
    return path;
  }

  static std::string file_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      return "(none)";
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string arguments_of(const std::filesystem::path& program) {
    return file_text(program.string() + ".argv");
  }

  Json add_program(const std::string& name, const std::filesystem::path& path) {
    return call("app_control_add_custom",
                {{"displayName", name}, {"executablePath", path.string()}});
  }

  Json release(const std::string& key, const std::vector<std::string>& capabilities) {
    return call("app_control_decide",
                {{"input", {{"appKey", key}, {"allow", true}, {"capabilities", capabilities}}}});
  }

  // The newest audit row: action, risk, result and details.
  Json last_audit() {
    const Json rows = call("app_control_audit", {{"limit", 1}});
    return rows.empty() ? Json() : rows.front();
  }
};

}  // namespace mirevast::app_control
