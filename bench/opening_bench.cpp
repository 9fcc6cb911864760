// The cost of a window's first seconds, in processor seconds of the program's own processes (the
// program, its web and network processes), each beside its floor: the chat page opened from a
// still page, and the payouts page signed in to the loopback hosted backend holding 100,000
// payouts, each opened three times (the median opening, and after how many seconds it rested);
// a fresh profile's first start through the welcome splash, the tour (a step every three
// seconds) and ten seconds of the home page, with its busiest three seconds. The window is drawn
// by the processor, as on a computer without a graphics card. Run it inside
// `dbus-run-session -- scripts/with-keyring`; it needs Xvfb.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "support/desktop_session.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/payout_functions.hpp"
#include "window_figures.hpp"

namespace {

using namespace std::chrono_literals;
namespace testing = mirevast::testing;
using namespace mirevast::bench;

constexpr int kOpenings = 3;
constexpr auto kOpeningSpan = 10s;
// The page the openings start from and return to: nothing on it moves.
constexpr const char* kStillPage = "#/settings";
constexpr auto kSettle = 8s;
constexpr double kOpeningCpuFloorS = 1;
constexpr double kRestFloorS = 2;

struct Opening {
  double cpu_s = 0;
  double rest_after_s = 0;
  WindowCpu split;
};

// The window's processor time over a span after the page at `hash` is opened from the still
// page, and when it rested; the window goes back to the still page and settles after.
Opening open_page(testing::DesktopSession& session, const CpuTimeline& timeline,
                  const std::string& hash) {
  const CpuTimeline::Sample before = timeline.now();
  session.execute("location.hash = " + mirevast::Json(hash).dump() + "; return 1;");
  std::this_thread::sleep_for(kOpeningSpan);
  const CpuTimeline::Sample after = timeline.now();
  session.execute(std::string("location.hash = '") + kStillPage + "'; return 1;");
  std::this_thread::sleep_for(kSettle);
  const WindowCpu used = after.cpu.since(before.cpu);
  return {used.total(), rest_after_seconds(timeline.samples(), before.at, after.at), used};
}

// The median opening of `kOpenings` as counters, with the processes' shares of it as the label.
void report_openings(benchmark::State& state, std::vector<Opening> openings) {
  std::ranges::sort(openings, {}, &Opening::cpu_s);
  const Opening& median = openings[openings.size() / 2];
  state.counters["opening_cpu_s"] = median.cpu_s;
  state.counters["opening_cpu_s_floor"] = kOpeningCpuFloorS;
  state.counters["rest_after_s"] = median.rest_after_s;
  state.counters["rest_after_s_floor"] = kRestFloorS;
  state.counters["worst_opening_cpu_s"] = openings.back().cpu_s;
  state.SetLabel(fmt::format("median opening: program {:.2f} s, web {:.2f} s, network {:.2f} s",
                             median.split.program, median.split.web, median.split.network));
}

// Opens the page at `hash` `kOpenings` times from the still page of a window whose greetings
// are passed, and reports the openings.
void measure_openings(benchmark::State& state, testing::DesktopSession& session,
                      const std::string& hash) {
  const CpuTimeline timeline(getpid());
  session.open_window({});
  if (!testing::pass_first_start(session, kStillPage)) {
    state.SkipWithError("the greetings could not be passed");
    return;
  }
  std::this_thread::sleep_for(kSettle);
  std::vector<Opening> openings;
  for (int i = 0; i < kOpenings; ++i) {
    openings.push_back(open_page(session, timeline, hash));
  }
  report_openings(state, openings);
  if (page_drawn(state, session, "Startseite")) {
    session.close_window();
  }
}

// The identity saved complete, so that the window leads to its pages; false (the benchmark
// skipped) when it could not be saved.
bool identify(benchmark::State& state, testing::DesktopSession& session) {
  try {
    save_complete_identity(session);
    return true;
  } catch (const std::runtime_error& error) {
    state.SkipWithError(error.what());
    return false;
  }
}

void BM_ChatOpening(benchmark::State& state) {
  if (auto why = testing::desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  for (auto _ : state) {
    testing::DesktopSession session;
    measure_openings(state, session, "#/chat");
  }
}
BENCHMARK(BM_ChatOpening)->Iterations(1)->Unit(benchmark::kSecond);

constexpr const char* kPayoutsOrganization = "org-payouts";
constexpr const char* kPayoutsEmail = "auszahlungen@example.test";
constexpr const char* kPayoutsPassword = "passwort-auszahlungen";
constexpr int kPayouts = 100'000;

void BM_PayoutsOpening(benchmark::State& state) {
  if (auto why = testing::desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  for (auto _ : state) {
    testing::HostedBackend backend;
    testing::serve_payout_functions(backend);
    backend.add_organization(kPayoutsOrganization, "Auszahlungen GmbH");
    backend.add_membership(backend.add_user({.email = kPayoutsEmail, .password = kPayoutsPassword}),
                           kPayoutsOrganization);
    seed_payouts(backend, kPayoutsOrganization, kPayouts);
    testing::DesktopSession session;
    if (!identify(state, session)) {
      return;
    }
    if (!sign_in_to_hosted(session, backend, kPayoutsEmail, kPayoutsPassword)) {
      state.SkipWithError("the program could not sign in to the hosted backend");
      return;
    }
    measure_openings(state, session, "#/payouts");
  }
}
BENCHMARK(BM_PayoutsOpening)->Iterations(1)->Unit(benchmark::kSecond);

constexpr int kTourSteps = 3;
constexpr auto kTourStepRead = 3s;
constexpr auto kHomeSpan = 10s;
constexpr double kFirstStartCpuFloorS = 8;
constexpr double kBusiestFloorPercent = 100;

// A fresh profile's first start, its identity complete so that the tour leads to the home page:
// the splash until the tour shows, the tour read step by step, then the home page.
void BM_FirstStart(benchmark::State& state) {
  if (auto why = testing::desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  for (auto _ : state) {
    testing::DesktopSession session;
    if (!identify(state, session)) {
      return;
    }
    const CpuTimeline timeline(getpid());
    const CpuTimeline::Sample start = timeline.now();
    session.open_window({});
    if (!session.wait_for("return !document.querySelector('.mv-splash') && "
                          "!!document.querySelector('.mv-tour')",
                          true)) {
      state.SkipWithError("the tour did not follow the splash");
      return;
    }
    const CpuTimeline::Sample tour = timeline.now();
    for (int step = 0; step < kTourSteps; ++step) {
      std::this_thread::sleep_for(kTourStepRead);
      session.execute("document.querySelector('.mv-tour .mv-button--primary').click(); return 1;");
    }
    if (!session.wait_for("return !document.querySelector('.mv-tour')", true)) {
      state.SkipWithError("the tour did not close");
      return;
    }
    const CpuTimeline::Sample home = timeline.now();
    std::this_thread::sleep_for(kHomeSpan);
    const CpuTimeline::Sample end = timeline.now();

    const WindowCpu used = end.cpu.since(start.cpu);
    state.counters["first_start_cpu_s"] = used.total();
    state.counters["first_start_cpu_s_floor"] = kFirstStartCpuFloorS;
    state.counters["max_3s_cpu_pct"] =
        busiest_span_percent(timeline.samples(), start.at, end.at, 3.0);
    state.counters["max_3s_cpu_pct_floor"] = kBusiestFloorPercent;
    state.counters["splash_cpu_s"] = tour.cpu.since(start.cpu).total();
    state.counters["splash_s"] = tour.at - start.at;
    state.counters["tour_cpu_s"] = home.cpu.since(tour.cpu).total();
    state.counters["home_cpu_s"] = end.cpu.since(home.cpu).total();
    state.counters["home_rest_after_s"] = rest_after_seconds(timeline.samples(), home.at, end.at);
    state.SetLabel(fmt::format("program {:.2f} s, web {:.2f} s, network {:.2f} s", used.program,
                               used.web, used.network));
    if (!page_drawn(state, session, "Guten")) {
      return;
    }
    session.close_window();
  }
}
BENCHMARK(BM_FirstStart)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
