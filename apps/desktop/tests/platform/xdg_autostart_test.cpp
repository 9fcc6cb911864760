// Start with the session is an XDG autostart entry that starts the program minimized.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/autostart.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::platform {
namespace {

TEST(AutostartTest, EnableWritesAMinimizedEntryAndDisableRemovesIt) {
  testing::TempProfile profile;
  // Nothing here creates this folder or its "autostart" subfolder before the first query, which
  // has to answer false.
  auto config = profile.root() / "config";
  constexpr std::string_view kId = "com.kelmaro.app";
  EXPECT_FALSE(autostart_enabled(config, kId));
  ASSERT_TRUE(
      enable_autostart(config, {kId, "Mirevast", "/opt/Mirevast App/mirevast", "--minimized"}));
  EXPECT_TRUE(autostart_enabled(config, kId));
  auto entry = config / "autostart" / "com.kelmaro.app.desktop";
  std::ifstream in(entry);
  std::stringstream text;
  text << in.rdbuf();
  // The space in the path makes the quotes necessary: unquoted, Exec would split at
  // "/opt/Mirevast". The argument stays outside them as its own word, and the newlines at both
  // ends pin the whole line.
  EXPECT_NE(text.str().find("\nExec=\"/opt/Mirevast App/mirevast\" --minimized\n"),
            std::string::npos)
      << text.str();
  EXPECT_TRUE(text.str().starts_with("[Desktop Entry]\nType=Application\n"));
  ASSERT_TRUE(disable_autostart(config, kId));
  EXPECT_FALSE(autostart_enabled(config, kId));
  // Removing an entry that is already gone counts as success.
  EXPECT_TRUE(disable_autostart(config, kId));  // already off
}

}  // namespace
}  // namespace mirevast::platform
