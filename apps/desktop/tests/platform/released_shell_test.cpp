// The released shell against the session the tests run in, with its real bus and keyring
// daemon: what the daemon answers outside the shell, the shell cannot reach even with the bus's
// address written into the command; files, the network's sockets and exit codes work as ever.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/linux/desktop_control/linux_desktop_control.hpp"

namespace mirevast::platform {
namespace {

const std::string kAskKeyring =
    "gdbus call --session --dest org.freedesktop.secrets --object-path /org/freedesktop/secrets "
    "--method org.freedesktop.Secret.Service.ReadAlias default";

CapturedRun run_shell(LinuxDesktopControl& desktop, const std::string& command) {
  auto run = desktop.run_confined({"/bin/sh", "-c", command}, 10'000, 4096);
  EXPECT_TRUE(run) << run.error();
  return run ? *run : CapturedRun{.exit_code = -1, .output = {}, .errors = {}};
}

TEST(ReleasedShell, ReachesNeitherTheSessionsBusNorItsKeyring) {
  const char* bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (bus == nullptr) {
    GTEST_SKIP() << "no D-Bus session bus; run the tests through scripts/with-keyring";
  }
  ASSERT_EQ(std::system((kAskKeyring + " >/dev/null 2>&1").c_str()), 0)
      << "the keyring daemon answers outside the shell";
  LinuxDesktopControl desktop;
  EXPECT_NE(run_shell(desktop, kAskKeyring).exit_code, 0);
  EXPECT_NE(run_shell(desktop, "DBUS_SESSION_BUS_ADDRESS='" + std::string(bus) + "' " + kAskKeyring)
                .exit_code,
            0);
  EXPECT_EQ(
      run_shell(desktop, "echo \"${DBUS_SESSION_BUS_ADDRESS-ohne}${XDG_RUNTIME_DIR-ohne}\"").output,
      "ohneohne\n");
}

TEST(ReleasedShell, MakesNoUnixSocketButInternetOnes) {
  if (::access("/usr/bin/python3", X_OK) != 0) {
    GTEST_SKIP() << "no /usr/bin/python3";
  }
  LinuxDesktopControl desktop;
  const auto socket_of = [&](const char* family) {
    return run_shell(desktop,
                     std::string("/usr/bin/python3 -c 'import socket; socket.socket(socket.") +
                         family + ")'")
        .exit_code;
  };
  EXPECT_NE(socket_of("AF_UNIX"), 0);
  EXPECT_EQ(socket_of("AF_INET"), 0);
  EXPECT_EQ(socket_of("AF_INET6"), 0);
}

TEST(ReleasedShell, StillRunsWithFilesOutputAndExitCodes) {
  LinuxDesktopControl desktop;
  const CapturedRun done = run_shell(desktop, "printf hallo > /dev/stderr; echo da; exit 3");
  EXPECT_EQ(done.exit_code, 3);
  EXPECT_EQ(done.output, "da\n");
  EXPECT_EQ(done.errors, "hallo");
}

}  // namespace
}  // namespace mirevast::platform
