// The cost of a window's first seconds, in processor seconds of the program's own processes (the
// program, its web and network processes), each beside its floor, every page opened as a person
// opens it: by a click of the display's pointer on its entry in the sidebar, from a still page,
// in a window whose greetings are passed. The chat page, and the payouts page signed in to the
// loopback hosted backend holding 100,000 payouts, each opened three times (the median opening,
// and after how many seconds it rested); every page of the sidebar opened once, after a first
// round in which each was visited; a fresh profile's first start, the program started plainly,
// through the welcome splash, the tour (a step read every three seconds, its button clicked)
// and ten seconds of the home page, with its busiest three seconds. An opening counts only when the
// display shows its page: a word of it read off the screen beside the sidebar. The window is
// drawn by the processor, as on a computer without a graphics card. Run it inside
// `dbus-run-session -- scripts/with-keyring`; it needs Xvfb.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "support/desktop_session.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/payout_functions.hpp"
#include "support/screen_picture.hpp"
#include "window_figures.hpp"

namespace {

using namespace std::chrono_literals;
namespace testing = mirevast::testing;
using namespace mirevast::bench;

// A page as the sidebar names it, and a word the page shows beside the sidebar once it is open.
struct SidebarPage {
  const char* entry;
  const char* word;
};

// The page the openings start from and return to: nothing on it moves.
constexpr SidebarPage kStillPage{"Einstellungen", "konfigurieren"};
constexpr const char* kStillPath = "#/settings";
constexpr SidebarPage kHome{"Startseite", "Guten"};
constexpr SidebarPage kChat{"Chat", "Unterhaltungen"};
constexpr SidebarPage kPayoutsPage{"Payouts", "Vollständige"};
// Every entry of the sidebar but the still page, in its order.
constexpr SidebarPage kSidebarPages[] = {
    kHome,
    kChat,
    {"Growth", "Wachstum"},
    {"Rangliste", "Weltweite"},
    {"Commerce", "Kundendaten"},
    kPayoutsPage,
    {"Banking", "Kontoauszüge"},
    {"Rechnungen", "exportieren"},
    {"Trading", "Instrument-Scope"},
    {"Networking", "Lead-Pipeline"},
    {"Kalender", "Termin"},
    {"Programmieren", "Projekte"},
};

constexpr int kOpenings = 3;
constexpr auto kOpeningSpan = 10s;
constexpr auto kSettle = 8s;
constexpr double kOpeningCpuFloorS = 1;
constexpr double kRestFloorS = 2;

struct Opening {
  double cpu_s = 0;
  double rest_after_s = 0;
  WindowCpu split;
  bool drawn = false;
};

// The sidebar as the display shows it: where each entry's label stands, read once from one
// picture, before the pointer first goes there (a label's tooltip would cover the entry below it
// after a click), and the same on every page.
class Sidebar {
 public:
  explicit Sidebar(std::string display) : display_(std::move(display)) {}

  // Clicks the entry; false when the sidebar shows no such label.
  bool click(const std::string& entry) {
    if (labels_.empty()) {
      read_labels();
    }
    // The reader sometimes takes a capital for a small letter.
    const auto label = std::ranges::find_if(labels_, [&entry](const auto& word) {
      return !std::ranges::search(word.first, entry, {}, ::tolower, ::tolower).empty();
    });
    if (label == labels_.end()) {
      return false;
    }
    testing::click_at(display_, label->second.centre_x(), label->second.centre_y());
    return true;
  }

 private:
  void read_labels() {
    testing::wait_for_picture(
        display_,
        [this](const testing::ScreenPicture& picture) {
          labels_ = picture.words(sidebar_of(picture.area()));
          return std::ranges::any_of(labels_,
                                     [](const auto& word) { return word.first == kHome.entry; });
        },
        10s);
  }

  std::string display_;
  std::vector<std::pair<std::string, testing::ScreenRect>> labels_;
};

// The page opened by a click on its entry; false when it did not show.
bool visit(Sidebar& sidebar, const std::string& display, const SidebarPage& page) {
  return sidebar.click(page.entry) && shows_page_word(display, page.word, 15s);
}

// The window's processor time over a span after the page is opened by a click from the still
// page, when it rested, and whether the display showed it; the window goes back to the still page
// by its entry and settles after.
Opening open_by_click(Sidebar& sidebar, const std::string& display, const CpuTimeline& timeline,
                      const SidebarPage& page) {
  const CpuTimeline::Sample before = timeline.now();
  if (!sidebar.click(page.entry)) {
    return {};
  }
  std::this_thread::sleep_for(kOpeningSpan);
  const CpuTimeline::Sample after = timeline.now();
  Opening opening;
  const WindowCpu used = after.cpu.since(before.cpu);
  opening.cpu_s = used.total();
  opening.split = used;
  opening.rest_after_s = rest_after_seconds(timeline.samples(), before.at, after.at);
  opening.drawn = shows_page_word(display, page.word);
  sidebar.click(kStillPage.entry);
  std::this_thread::sleep_for(kSettle);
  return opening;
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
  state.counters["worst_rest_after_s"] =
      std::ranges::max(openings, {}, &Opening::rest_after_s).rest_after_s;
  state.SetLabel(fmt::format("median opening: program {:.2f} s, web {:.2f} s, network {:.2f} s",
                             median.split.program, median.split.web, median.split.network));
}

// A window whose greetings are passed (the tour and the modules' splashes seen), on the still
// page after the pages given were visited once by their entries. False (the benchmark skipped)
// when a page did not show.
bool start_on_still_page(benchmark::State& state, testing::DesktopSession& session,
                         Sidebar& sidebar, std::vector<SidebarPage> visited) {
  session.open_window({});
  if (!testing::pass_first_start(session, kStillPath) ||
      !shows_page_word(session.display(), kStillPage.word, 60s)) {
    state.SkipWithError("the greetings could not be passed");
    return false;
  }
  visited.push_back(kStillPage);
  for (const SidebarPage& page : visited) {
    if (!visit(sidebar, session.display(), page)) {
      const std::string why = fmt::format("the page of \"{}\" did not show \"{}\" after a click",
                                          page.entry, page.word);
      state.SkipWithError(why.c_str());
      return false;
    }
  }
  std::this_thread::sleep_for(kSettle);
  return true;
}

// Opens the page `kOpenings` times by its entry from the still page of a greeted window, and
// reports the openings.
void measure_openings(benchmark::State& state, testing::DesktopSession& session,
                      const SidebarPage& page) {
  Sidebar sidebar(session.display());
  if (!start_on_still_page(state, session, sidebar, {page})) {
    return;
  }
  const CpuTimeline timeline(session.driver_pid());
  std::vector<Opening> openings;
  for (int i = 0; i < kOpenings; ++i) {
    openings.push_back(open_by_click(sidebar, session.display(), timeline, page));
  }
  session.close_window();
  if (!std::ranges::all_of(openings, &Opening::drawn)) {
    const std::string why =
        fmt::format("an opening of \"{}\" did not show \"{}\"", page.entry, page.word);
    state.SkipWithError(why.c_str());
    return;
  }
  report_openings(state, openings);
}

void BM_ChatOpening(benchmark::State& state) {
  if (auto why = testing::desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  for (auto _ : state) {
    testing::DesktopSession session;
    measure_openings(state, session, kChat);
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
    if (!sign_in_to_hosted(session, backend, kPayoutsEmail, kPayoutsPassword)) {
      state.SkipWithError("the program could not sign in to the hosted backend");
      return;
    }
    measure_openings(state, session, kPayoutsPage);
  }
}
BENCHMARK(BM_PayoutsOpening)->Iterations(1)->Unit(benchmark::kSecond);

// Every page of the sidebar opened once by its entry from the still page, each visited before:
// each page's processor seconds and rest as counters, the dearest and the latest beside their
// floors.
void BM_SidebarOpenings(benchmark::State& state) {
  if (auto why = testing::desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  for (auto _ : state) {
    testing::DesktopSession session;
    Sidebar sidebar(session.display());
    const std::vector<SidebarPage> pages(std::begin(kSidebarPages), std::end(kSidebarPages));
    if (!start_on_still_page(state, session, sidebar, pages)) {
      return;
    }
    const CpuTimeline timeline(session.driver_pid());
    std::vector<std::string> not_drawn;
    double dearest = 0;
    double latest = 0;
    for (const SidebarPage& page : pages) {
      const Opening opening = open_by_click(sidebar, session.display(), timeline, page);
      if (!opening.drawn) {
        not_drawn.push_back(page.entry);
      }
      state.counters[std::string(page.entry) + "_cpu_s"] = opening.cpu_s;
      state.counters[std::string(page.entry) + "_rest_after_s"] = opening.rest_after_s;
      dearest = std::max(dearest, opening.cpu_s);
      latest = std::max(latest, opening.rest_after_s);
    }
    // The still page itself, opened from the page before it in the sidebar.
    sidebar.click(pages.back().entry);
    std::this_thread::sleep_for(kSettle);
    const CpuTimeline::Sample before = timeline.now();
    sidebar.click(kStillPage.entry);
    std::this_thread::sleep_for(kOpeningSpan);
    const CpuTimeline::Sample after = timeline.now();
    const double still_cpu = after.cpu.since(before.cpu).total();
    const double still_rest = rest_after_seconds(timeline.samples(), before.at, after.at);
    state.counters[std::string(kStillPage.entry) + "_cpu_s"] = still_cpu;
    state.counters[std::string(kStillPage.entry) + "_rest_after_s"] = still_rest;
    if (!shows_page_word(session.display(), kStillPage.word)) {
      not_drawn.push_back(kStillPage.entry);
    }
    session.close_window();
    state.counters["dearest_opening_cpu_s"] = std::max(dearest, still_cpu);
    state.counters["opening_cpu_s_floor"] = kOpeningCpuFloorS;
    state.counters["latest_rest_after_s"] = std::max(latest, still_rest);
    state.counters["rest_after_s_floor"] = kRestFloorS;
    if (!not_drawn.empty()) {
      const std::string why =
          fmt::format("not drawn after the click: {}", fmt::join(not_drawn, ", "));
      state.SkipWithError(why.c_str());
    }
  }
}
BENCHMARK(BM_SidebarOpenings)->Iterations(1)->Unit(benchmark::kSecond);

constexpr int kTourSteps = 3;
constexpr auto kTourStepRead = 3s;
constexpr auto kHomeSpan = 10s;
constexpr double kFirstStartCpuFloorS = 8;
constexpr double kBusiestFloorPercent = 100;
// A word of each step's title, which the screen reader takes off the tour's dark panel; the words
// of its bright buttons it does not take.
constexpr const char* kTourTitles[kTourSteps] = {"Business", "Module", "Sprich"};
constexpr std::uint32_t kAccent = 0xff00ff;  // the primary button's ground (--mv-accent)
constexpr int kAccentTolerance = 40;
// Wider than the step's dots, which are drawn in the same colour.
constexpr int kNarrowestButton = 48;

// Where the step's primary button ("Weiter", "Los geht's") stands, read off the display's pixels:
// the first row of the accent colour wider than a dot below the step's title, and the button
// that begins there. Nothing when none is drawn.
std::optional<testing::ScreenRect> primary_button_below(const std::string& display,
                                                        const testing::ScreenRect& title) {
  const auto picture = testing::wait_for_picture(
      display, [](const testing::ScreenPicture&) { return true; }, 2s);
  if (!picture) {
    return std::nullopt;
  }
  const testing::ScreenRect& window = picture->area();
  const int left = title.centre_x() - 400;
  constexpr int kStrip = 4;
  for (int y = title.y + title.height; y + kStrip <= window.y + window.height; y += kStrip) {
    const auto strip = picture->bounds_near(kAccent, kAccentTolerance, {left, y, 800, kStrip});
    if (strip && strip->width >= kNarrowestButton) {
      return picture->bounds_near(kAccent, kAccentTolerance, {strip->x, y, strip->width, 60});
    }
  }
  return std::nullopt;
}

// The tour as a person goes through it: each step's title read, three seconds given to the step,
// then its primary button clicked. What did not show, if anything.
std::optional<std::string> go_through_the_tour(const std::string& display,
                                               testing::ScreenRect title) {
  for (int step = 0; step < kTourSteps; ++step) {
    if (step > 0) {
      const auto shown = word_on_screen(display, kTourTitles[step], WindowPart::page);
      if (!shown) {
        return fmt::format("the tour showed no \"{}\"", kTourTitles[step]);
      }
      title = *shown;
    }
    std::this_thread::sleep_for(kTourStepRead);
    const auto button = primary_button_below(display, title);
    if (!button) {
      return fmt::format("the tour's step \"{}\" showed no button", kTourTitles[step]);
    }
    testing::click_at(display, button->centre_x(), button->centre_y());
  }
  return std::nullopt;
}

// A fresh profile's first start, its identity complete so that the tour leads to the home page,
// the program started plainly: the splash until the tour shows, the tour read step by step and
// its button clicked where the display shows it, then the home page.
void BM_FirstStart(benchmark::State& state) {
  if (auto why = testing::desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  for (auto _ : state) {
    testing::DesktopSession session;
    try {
      save_complete_identity(session);
    } catch (const std::runtime_error& error) {
      state.SkipWithError(error.what());
      return;
    }
    const std::string& display = session.display();
    const CpuTimeline timeline(getpid());
    const CpuTimeline::Sample start = timeline.now();
    const pid_t program = session.spawn_program({});
    const auto first_step = word_on_screen(display, kTourTitles[0], WindowPart::page, 60s);
    if (!first_step) {
      state.SkipWithError("the tour did not follow the splash");
      stop(program);
      return;
    }
    const CpuTimeline::Sample tour = timeline.now();
    if (const auto missed = go_through_the_tour(display, *first_step)) {
      state.SkipWithError(missed->c_str());
      stop(program);
      return;
    }
    const CpuTimeline::Sample home = timeline.now();
    std::this_thread::sleep_for(kHomeSpan);
    const CpuTimeline::Sample end = timeline.now();
    const bool drawn = page_drawn(state, display, kHome.word);
    stop(program);
    if (!drawn) {
      return;
    }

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
  }
}
BENCHMARK(BM_FirstStart)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
