#include "shell/window_program.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace mirevast::shell {

namespace {

// The window program of a program is named after it, so each build's program starts the window
// of its own runtime mode.
constexpr std::string_view kWindowSuffix = "-window";

}  // namespace

int start_window_program(char** argv) {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    std::fprintf(stderr, "Failed to setup app: the program's own path is unknown: %s\n",
                 ec.message().c_str());
    return 1;
  }
  auto program = self;
  program += kWindowSuffix;
  ::execv(program.c_str(), argv);
  std::fprintf(stderr, "Failed to setup app: %s could not be started: %s\n", program.c_str(),
               std::strerror(errno));
  return 1;
}

}  // namespace mirevast::shell
