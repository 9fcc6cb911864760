// Process markers on the real /proc: this process runs under its marker, a child killed with
// SIGKILL runs no more even before it is reaped, and a marker whose start time differs (the
// process id given out again) names no running process.

#include "platform/linux/proc_process_markers.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

namespace mirevast::platform {
namespace {

TEST(ProcProcessMarkers, TellALivingHolderFromAGoneOne) {
  ProcProcessMarkers markers;
  const std::string own = markers.own();
  EXPECT_EQ(markers.own(), own);
  EXPECT_TRUE(markers.running(own));

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::pause();
    ::_exit(0);
  }
  const std::string child_marker = markers.of(child).value_or("");
  ASSERT_FALSE(child_marker.empty());
  EXPECT_TRUE(markers.running(child_marker));
  EXPECT_FALSE(markers.running(child_marker + "7"));  // same pid, another start

  ::kill(child, SIGKILL);
  // A zombie until reaped: it holds nothing any more.
  bool gone = false;
  for (int i = 0; i < 200 && !gone; ++i) {
    gone = !markers.running(child_marker);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(gone);
  ::waitpid(child, nullptr, 0);
  EXPECT_FALSE(markers.running(child_marker));

  for (const char* unreadable : {"", "x", "boot/abc/1", "/1/2", "other-boot/1/1"}) {
    EXPECT_FALSE(markers.running(unreadable)) << unreadable;
  }
}

}  // namespace
}  // namespace mirevast::platform
