// Start with the session is an XDG autostart entry that starts the program minimized.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "shell/desktop/autostart.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::shell {
namespace {

// Walks one entry through its whole life in a throw-away config folder, which does not exist at
// first: that counts as off, not as an error.
TEST(AutostartTest, EnableWritesAMinimizedEntryAndDisableRemovesIt) {
  testing::TempProfile profile;
  auto config = profile.root() / "config";
  EXPECT_FALSE(autostart_enabled(config));
  // The space in the path matters: unquoted, the Exec line would be split there into a program and
  // an argument.
  ASSERT_TRUE(enable_autostart(config, "/opt/Mirevast App/mirevast"));
  EXPECT_TRUE(autostart_enabled(config));
  auto entry = config / "autostart" / "com.kelmaro.app.desktop";
  std::ifstream in(entry);
  std::stringstream text;
  text << in.rdbuf();
  // The line breaks on both sides make this match the entire Exec line, so nothing may follow
  // --minimized.
  EXPECT_NE(text.str().find("\nExec=\"/opt/Mirevast App/mirevast\" --minimized\n"),
            std::string::npos)
      << text.str();
  EXPECT_TRUE(text.str().starts_with("[Desktop Entry]\nType=Application\n"));
  ASSERT_TRUE(disable_autostart(config));
  EXPECT_FALSE(autostart_enabled(config));
  EXPECT_TRUE(disable_autostart(config));  // already off
}

}  // namespace
}  // namespace mirevast::shell
