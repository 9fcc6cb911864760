// Writing every byte through a writer that takes only part of them, and stopping when it takes
// nothing or fails.

#include "base/write_all.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

namespace mirevast::base {
namespace {

std::span<const std::uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Answers the scripted results in turn: a count takes that many bytes (at most what is left),
// a negative number fails with that errno.
struct ScriptedWriter {
  std::vector<int> script;
  std::string taken{};
  std::size_t calls = 0;

  WriteStep step() {
    return [this](std::span<const std::uint8_t> rest) -> ssize_t {
      const int next = calls < script.size() ? script[calls] : 0;
      ++calls;
      if (next < 0) {
        errno = -next;
        return -1;
      }
      const std::size_t n = std::min(rest.size(), static_cast<std::size_t>(next));
      taken.append(reinterpret_cast<const char*>(rest.data()), n);
      return static_cast<ssize_t>(n);
    };
  }
};

TEST(WriteAll, ResumesAfterPartialWritesAndInterruptions) {
  ScriptedWriter writer{{3, -EINTR, 1, 100}};
  EXPECT_TRUE(write_all(bytes_of("Rechnung 7"), writer.step()));
  EXPECT_EQ(writer.taken, "Rechnung 7");
  EXPECT_EQ(writer.calls, 4u);
}

TEST(WriteAll, AWriteThatTakesNothingOrFailsEndsIt) {
  ScriptedWriter stalled{{2, 0, 100}};
  auto written = write_all(bytes_of("Rechnung 7"), stalled.step());
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), std::errc::io_error);
  EXPECT_EQ(stalled.calls, 2u);

  ScriptedWriter full{{-ENOSPC}};
  written = write_all(bytes_of("x"), full.step());
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error(), std::errc::no_space_on_device);
  EXPECT_TRUE(write_all(bytes_of(""), full.step()));  // nothing to write: no call at all
  EXPECT_EQ(full.calls, 1u);
}

}  // namespace
}  // namespace mirevast::base
