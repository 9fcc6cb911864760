#pragma once
// The two shells released to run commands, on a home folder not beneath /tmp, wherever the
// checkout lies. The configuration, data and state folders are where a login finds them by
// default, as on a Debian desktop.

#include <string>
#include <vector>

#include "domains/app_control/released_program_fixture.hpp"

namespace mirevast::app_control {

class ReleasedShellTest : public ReleasedProgramTest {
 protected:
  ReleasedShellTest() : ReleasedProgramTest(MIREVAST_TEST_HOMES_DIR) {}

  void SetUp() override {
    ReleasedProgramTest::SetUp();
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"}) {
      unset_variable(variable);
    }
    state.data_dir = live.data_dir();  // as the start-up sets it
    release("shell.cmd", {"shell"});
    release("shell.powershell", {"shell"});
  }

  Json run(const std::string& command, const std::string& key = "shell.cmd") {
    return call("app_control_run_shell", {{"appKey", key}, {"command", command}});
  }

  // The release with the folders the user named in its dialog.
  Json release_writing_in(const std::vector<std::string>& folders,
                          const std::string& key = "shell.cmd") {
    return call("app_control_decide", {{"input",
                                        {{"appKey", key},
                                         {"allow", true},
                                         {"capabilities", {"shell"}},
                                         {"writeFolders", folders}}}});
  }
};

}  // namespace mirevast::app_control
