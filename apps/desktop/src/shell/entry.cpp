/*
 * Chooses from the command line and the environment how the process runs, and returns the chosen
 * mode's exit code. A leading "call" is settled first and never falls through to the other modes.
 * After that, "--serve" outranks a display, and the window program starts only when a display is
 * set.
 */
#include "shell/entry.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

#include "shell/call_mode.hpp"
#include "shell/serve_mode.hpp"
#include "shell/window_program.hpp"

namespace mirevast::shell {

namespace {

int usage() {
  std::fputs(
      "usage: mirevast call <command> [<json arguments>]\n"
      "       mirevast call --script FILE\n"
      "       mirevast --serve [--port N]\n",
      stderr);
  return 2;
}

bool has_display() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x11 != nullptr && x11[0] != '\0') || (wayland != nullptr && wayland[0] != '\0');
}

std::optional<std::uint16_t> parse_port(std::string_view text) {
  unsigned value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "80a" stops before the "a" and is refused, as are an empty
  // text and "70000", which parses but exceeds the port range. "0" passes.
  if (ec != std::errc() || end != text.data() + text.size() || value > 65535) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

int run_serve(const std::vector<std::string_view>& args, const app::PlatformFactory& platform) {
  std::optional<std::uint16_t> port;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--port" && i + 1 < args.size()) {
      // Stepping past the value keeps it from being read as an option. If the option is repeated,
      // the last value wins.
      auto parsed = parse_port(args[++i]);
      if (!parsed) {
        return usage();
      }
      port = *parsed;
    }
  }
  return run_serve_mode(port, platform);
}

}  // namespace

int run(int argc, char** argv, const app::PlatformFactory& platform) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (!args.empty() && args[0] == "call") {
    // Must come before the general case: "call --script FILE" also has three arguments and would
    // otherwise run as a command named "--script".
    if (args.size() == 3 && args[1] == "--script") {
      return run_call_script(args[2], platform);
    }
    if (args.size() == 2 || args.size() == 3) {
      return run_single_call(args[1], args.size() == 3 ? args[2] : std::string_view("{}"),
                             platform);
    }
    return usage();
  }
  bool serve = std::ranges::find(args, std::string_view("--serve")) != args.end();
  if (!serve && has_display()) {
    return start_window_program(argv);
  }
  // Without a display, every other start serves the front end on loopback.
  return run_serve(args, platform);
}

}  // namespace mirevast::shell
