// What acting on the desktop takes, on a private Xvfb display with openbox: typing 4,000
// characters into a GTK text field (aim: 6 s or less, the pauses between chunks included), and
// how long a started program takes until its window is found (the median of 10 starts).

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "domains/app_control/actions/input_actions.hpp"
#include "domains/app_control/programs/program_actions.hpp"
#include "domains/app_control/programs/program_windows.hpp"
#include "figures.hpp"
#include "platform/linux/desktop_control/linux_desktop_control.hpp"
#include "support/x_desktop.hpp"

namespace {

namespace fs = std::filesystem;
using namespace mirevast;

// The test window started as "win", so that its windows carry that class.
app_control::AppAccessEntry window_program() {
  const fs::path folder = fs::temp_directory_path() / "desktop-actions-bench";
  fs::create_directories(folder);
  const fs::path script = folder / "win";
  // The temporary stream is flushed and closed at the end of this statement, so the script is
  // complete before anything starts it. Its exec replaces the shell instead of forking, so the
  // test window keeps the pid the script was started under, and a SIGTERM to that pid ends the
  // window itself.
  std::ofstream(script) << "#!/bin/bash\nexec -a win " << MIREVAST_TEST_WINDOW_BINARY
                        << " --seconds 120 \"$@\"\n";
  ::chmod(script.c_str(), 0755);
  app_control::AppAccessEntry entry;
  entry.app_key = "custom.win";
  entry.display_name = "win";
  entry.executable_path = script.string();
  entry.installed = true;
  return entry;
}

// Polls until some control has the keyboard focus. At most 200 pauses of 50 ms add up to 10 s of
// sleeping, after which it gives up with false.
bool wait_for_field(platform::DesktopControl& desktop) {
  for (int i = 0; i < 200; ++i) {
    if (desktop.focused_control()) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

void BM_TypeFourThousandCharacters(benchmark::State& state) {
  if (auto why = testing::x_desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  // Declared before the desktop control, so it is destroyed after it and the display outlives its
  // user.
  const testing::XDesktop display(testing::WindowManager::openbox);
  platform::LinuxDesktopControl desktop;
  const auto entry = window_program();
  const auto started = desktop.start_program(*entry.executable_path, {});
  // The checks short-circuit in the order the steps depend on each other: a running program, its
  // window focused, then a focused control to receive the keys. All of it happens before the timed
  // loop, so the three iterations share one window and no startup time is counted.
  if (!started || !app_control::launch_app(desktop, entry, std::nullopt) ||
      !app_control::focus_app_window(desktop, entry) || !wait_for_field(desktop)) {
    state.SkipWithError("the test window did not come up");
    return;
  }
  const std::string text(4000, 'x');
  std::vector<double> seconds;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto typed = app_control::type_text_into_window(desktop, entry, text);
    seconds.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (!typed) {
      // SkipWithError does not leave the loop by itself. A break rather than a return still lets
      // the window be stopped below.
      state.SkipWithError(app_control::describe_action_error(typed.error()).c_str());
      break;
    }
  }
  state.counters["p50_s"] = bench::percentile(seconds, 50);
  ::kill((*started)->pid(), SIGTERM);
}
BENCHMARK(BM_TypeFourThousandCharacters)->Iterations(3)->Unit(benchmark::kSecond);

void BM_LaunchToWindowFound(benchmark::State& state) {
  if (auto why = testing::x_desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  const testing::XDesktop display(testing::WindowManager::openbox);
  platform::LinuxDesktopControl desktop;
  const auto entry = window_program();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const auto started = desktop.start_program(*entry.executable_path, {});
    // Looking again every 5 ms limits how finely the launch time is resolved. A window not found
    // within 10 s ends the wait, and the sample is then a little over 10,000 ms.
    while (started && !app_control::find_program_window(desktop, entry) &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count());
    if (started) {
      ::kill((*started)->pid(), SIGTERM);
    }
    // The old window must be gone before the next start, or the next search would find it at once
    // and record a launch time near zero.
    while (app_control::find_program_window(desktop, entry)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // Taken from the samples alone: the benchmark's own time per iteration also includes stopping
  // the program and waiting for its window to vanish.
  state.counters["p50_ms"] = bench::percentile(ms, 50);
}
BENCHMARK(BM_LaunchToWindowFound)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
