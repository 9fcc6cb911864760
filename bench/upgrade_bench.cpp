// An upgrade seen from the window: a profile of the previous release holding 100,000 passages
// (about 100 MB of documents, with leads and bank rows), started plainly with today's program on a
// display drawn by the processor. The figures: when the splash is on the display, when the page
// follows once the upgrade is done, and the program's highest resident memory meanwhile, beside
// that of a normal start of the same profile afterwards (to its page and three seconds on), with
// the ceiling of one and a half times that. Run it inside `dbus-run-session --
// scripts/with-keyring`; it needs Xvfb.

#include <benchmark/benchmark.h>
#include <sys/types.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/child_process.hpp"
#include "support/desktop_session.hpp"
#include "support/previous_release_profile.hpp"
#include "window_figures.hpp"

namespace {

using namespace std::chrono_literals;
namespace testing = mirevast::testing;
using namespace mirevast::bench;
using Clock = std::chrono::steady_clock;

constexpr int kPassages = 100'000;
constexpr double kPeakCeilingShare = 1.5;
// A word of the splash, and one of the page the finished start shows: the welcome of a view that
// has not seen it yet.
constexpr const char* kSplashWord = "Mirevast";
constexpr const char* kPageWord = "Business";

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct StartFigures {
  double splash_s = 0;
  double page_s = 0;
  double peak_mib = 0;
};

// A plain start to its page, three seconds on, and its end; throws when the page does not come.
StartFigures start_to_page(testing::DesktopSession& session) {
  StartFigures figures;
  const auto started = Clock::now();
  const pid_t program = session.spawn_program({});
  {
    const testing::ResidentPeak peak(program);
    if (!word_on_screen(session.display(), kSplashWord, WindowPart::page, 30s)) {
      stop(program);
      throw std::runtime_error("no splash on the display");
    }
    figures.splash_s = seconds_since(started);
    if (!word_on_screen(session.display(), kPageWord, WindowPart::page, 10min)) {
      stop(program);
      throw std::runtime_error("the page did not follow the start");
    }
    figures.page_s = seconds_since(started);
    std::this_thread::sleep_for(3s);
    figures.peak_mib = static_cast<double>(peak.kib()) / 1024;
  }
  stop(program);
  return figures;
}

void BM_UpgradeInTheWindow(benchmark::State& state) {
  if (auto why = testing::desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  for (auto _ : state) {
    testing::DesktopSession session;
    try {
      testing::make_previous_release_profile(session.profile().data_dir(),
                                             session.credential_service(), kPassages);
      const StartFigures upgrade = start_to_page(session);
      const StartFigures normal = start_to_page(session);
      state.counters["splash_s"] = upgrade.splash_s;
      state.counters["page_s"] = upgrade.page_s;
      state.counters["peak_mib"] = upgrade.peak_mib;
      state.counters["normal_peak_mib"] = normal.peak_mib;
      state.counters["peak_ceiling_mib"] = normal.peak_mib * kPeakCeilingShare;
      state.counters["normal_page_s"] = normal.page_s;
    } catch (const std::runtime_error& error) {
      state.SkipWithError(error.what());
      return;
    }
  }
}
BENCHMARK(BM_UpgradeInTheWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
