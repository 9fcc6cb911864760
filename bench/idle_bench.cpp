// Idle figures beside their floors. Serve mode after start-up and 15 s idle: resident memory,
// proportional memory and threads, against a trivial program that links the same shared
// libraries and waits. The window after 15 s idle, its greetings passed: the web process's
// CPU (median of ten one-second samples, in % of one core), the whole tree's proportional
// memory and its web processes' anonymous memory, against a bare WebKitGTK window showing
// about:blank on the same kind of display; the same figures with the chat page open, against the
// same floor; the web process's CPU of a fresh profile's window under its tour; the window's own
// processes (program, web, network) while a new user's setup wizard stands open, against the bare
// window, and on the home page at rest and while the real pointer moves, against their bounds;
// the time from the home page's first paint to its crystal; a first start's time from the view's
// first paint to the welcome splash beside the bare window's first paint, and the splash's CPU.
// The home page's memory: after the first page, over ten minutes at rest, and after 50 page
// switches. The brain page's star map with three documents: idle, and while the pointer moves
// over it. The pages of long lists, signed in to the loopback hosted backend holding 50,000
// leads, 100,000 payouts and 100,000 graph entries, with 68,000 occurrences of imported series in
// the calendar: for each, the time from its address to its first page of rows, the elements its
// list holds, and the web process's CPU after 15 s idle, beside their floors (a second, 2,000
// elements and the bare window's CPU). A window's figures count only when the display shows its
// page (a word of it read off the screen). Run it inside `dbus-run-session --
// scripts/with-keyring`; the window figures need Xvfb.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "base/json.hpp"
#include "support/child_process.hpp"
#include "support/desktop_session.hpp"
#include "support/hosted/brain_functions.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/networking_functions.hpp"
#include "support/hosted/payout_functions.hpp"
#include "support/serve_process.hpp"
#include "window_figures.hpp"

namespace {

using namespace std::chrono_literals;
namespace testing = mirevast::testing;
using namespace mirevast::bench;
using mirevast::Json;

constexpr auto kIdle = 15s;
// The span a window's processor time is read over, and the bounds of what it may cost.
constexpr auto kSpan = 10s;
constexpr double kWizardBoundPercent = 10;
constexpr double kActiveHomeBoundPercent = 20;
// Each thread's name with its count: "mirevast×3 gdbus×1".
std::string thread_names(pid_t pid) {
  std::map<std::string, int> names;
  for (const auto& task :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::ifstream in(task.path() / "comm");
    std::string name;
    std::getline(in, name);
    ++names[name];
  }
  std::string out;
  for (const auto& [name, count] : names) {
    out += (out.empty() ? "" : " ") + name + "x" + std::to_string(count);
  }
  return out;
}

void BM_IdleServe(benchmark::State& state) {
  for (auto _ : state) {
    testing::TempProfile profile;
    testing::ServeProcess served(profile);
    testing::wait_until_answering(served);
    const auto floor = testing::spawn_child({MIREVAST_STARTUP_FLOOR, "--wait"},
                                            testing::current_environment(), {});
    std::this_thread::sleep_for(kIdle);
    state.counters["rss_mib"] = proc_field(served.pid(), "status", "VmRSS:") / 1024.0;
    state.counters["floor_rss_mib"] = proc_field(floor.pid, "status", "VmRSS:") / 1024.0;
    state.counters["pss_mib"] = tree_pss_mib(served.pid());
    state.counters["floor_pss_mib"] = tree_pss_mib(floor.pid);
    state.counters["threads"] = proc_field(served.pid(), "status", "Threads:");
    state.counters["floor_threads"] = proc_field(floor.pid, "status", "Threads:");
    state.SetLabel(thread_names(served.pid()));
    stop(floor.pid);
  }
}
BENCHMARK(BM_IdleServe)->Iterations(1)->Unit(benchmark::kSecond);

// The floor of a window's figures, on the same display after it: a bare WebKitGTK window, idle
// as long; and the window's memory as a multiple of the floor's, the whole tree's and its web
// processes' anonymous memory.
void measure_blank_window(benchmark::State& state, testing::DesktopSession& session,
                          double window_pss_mib, double window_web_anon_mib) {
  const pid_t floor =
      testing::spawn_child({MIREVAST_BLANK_WINDOW}, session.environment(), {.quiet_stderr = true})
          .pid;
  std::this_thread::sleep_for(kIdle);
  state.counters["floor_web_cpu_percent"] = web_process_cpu_percent(floor);
  state.counters["floor_tree_pss_mib"] = tree_pss_mib(floor);
  state.counters["floor_web_anon_mib"] = web_process_anon_mib(floor);
  stop(floor);
  if (state.counters["floor_tree_pss_mib"] == 0 || state.counters["floor_web_anon_mib"] == 0) {
    // Its processes were gone before they were read: no floor to divide by.
    state.SkipWithError("the bare window ended before its figures were read");
    return;
  }
  state.counters["pss_ratio"] = window_pss_mib / state.counters["floor_tree_pss_mib"];
  state.counters["web_anon_ratio"] = window_web_anon_mib / state.counters["floor_web_anon_mib"];
}

void BM_IdleWindow(benchmark::State& state) {
  if (auto why = testing::desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  for (auto _ : state) {
    testing::DesktopSession session;  // a private display and profile
    pid_t program = 0;
    try {
      program = start_greeted_window(session);
    } catch (const std::runtime_error& error) {
      state.SkipWithError(error.what());
      return;
    }
    std::this_thread::sleep_for(kIdle);
    if (waitpid(program, nullptr, WNOHANG) != 0) {
      // Its figures would read as nothing.
      state.SkipWithError("the window ended by itself before it was measured");
      return;
    }
    state.counters["web_cpu_percent"] = web_process_cpu_percent(program);
    state.counters["tree_pss_mib"] = tree_pss_mib(program);
    state.counters["web_anon_mib"] = web_process_anon_mib(program);
    const bool drawn = page_drawn(state, session, "Guten");
    stop(program);
    if (!drawn) {
      return;
    }

    measure_blank_window(state, session, state.counters["tree_pss_mib"],
                         state.counters["web_anon_mib"]);
  }
}
BENCHMARK(BM_IdleWindow)->Iterations(1)->Unit(benchmark::kSecond);

// The window of a fresh profile after its first 15 s: the welcome splash has gone, and the tour
// stands over the home page.
void BM_IdleFirstStartWindow(benchmark::State& state) {
  if (auto why = testing::desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  for (auto _ : state) {
    testing::DesktopSession session;
    const pid_t program = session.spawn_program({});
    std::this_thread::sleep_for(kIdle);
    state.counters["splash_web_cpu_percent"] = web_process_cpu_percent(program);
    const bool drawn = page_drawn(state, session, "Business");
    stop(program);
    if (!drawn) {
      return;
    }
  }
}
BENCHMARK(BM_IdleFirstStartWindow)->Iterations(1)->Unit(benchmark::kSecond);

// A new user's setup wizard left open on its first question ("Wie darf ich dich ansprechen?"),
// splash and tour passed: what the window's own processes cost while its orb turns, beside the
// bare window on the same display.
void BM_IdleWizardWindow(benchmark::State& state) {
  if (auto why = testing::desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  for (auto _ : state) {
    testing::DesktopSession session;
    session.open_window({});
    session.execute(
        "sessionStorage.setItem('mirevast_welcome_shown', '1');"
        "localStorage.setItem('mirevast.onboarding-done', '1'); location.reload(); return 1;");
    if (!session.wait_for("return !!document.querySelector('.mv-wizard-orb')", true)) {
      state.SkipWithError("the setup wizard did not open");
      return;
    }
    std::this_thread::sleep_for(kIdle);
    const WindowCpu wizard = window_cpu_percent(session.driver_pid(), kSpan);
    state.counters["wizard_cpu_percent"] = wizard.total();
    state.counters["wizard_web_cpu_percent"] = wizard.web;
    state.counters["wizard_cpu_percent_bound"] = kWizardBoundPercent;
    if (!page_drawn(state, session, "ansprechen")) {
      return;
    }
    session.close_window();
    const pid_t floor =
        testing::spawn_child({MIREVAST_BLANK_WINDOW}, session.environment(), {.quiet_stderr = true})
            .pid;
    std::this_thread::sleep_for(kIdle);
    state.counters["floor_cpu_percent"] = window_cpu_percent(floor, kSpan).total();
    stop(floor);
  }
}
BENCHMARK(BM_IdleWizardWindow)->Iterations(1)->Unit(benchmark::kSecond);

// The bare window's first paint on the same display, counted from its document's start as the
// program's window counts its own; -1 when it reported none.
double blank_window_first_paint_ms(const testing::DesktopSession& session) {
  const auto floor =
      testing::spawn_child({MIREVAST_BLANK_WINDOW, "--first-paint"}, session.environment(),
                           {.capture_stdout = true, .quiet_stderr = true, .end_with_parent = true});
  const std::string line =
      testing::first_line(floor.stdout_fd, std::chrono::steady_clock::now() + 40s);
  ::close(floor.stdout_fd);
  stop(floor.pid);
  double ms = -1;
  return std::sscanf(line.c_str(), "first_paint_ms %lf", &ms) == 1 ? ms : -1;
}

// A fresh profile's first start: from the view's first paint (its dark background) to the
// welcome splash's first frame, both counted from the document's start; and the web process's
// CPU over the splash's first three seconds, the home page loading beneath it. Beside them the
// bare window's first paint, and how long after it the splash came.
void BM_FirstStartSplashWindow(benchmark::State& state) {
  if (auto why = testing::desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  for (auto _ : state) {
    testing::DesktopSession session;
    session.open_window({});
    if (!session.wait_for("return performance.getEntriesByName('mirevast:splash-shown').length > 0",
                          true, std::chrono::seconds(30))) {
      state.SkipWithError("the splash did not show within 30 s");
      return;
    }
    const long before = web_process_ticks(session.driver_pid());
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(3s);
    const long after = web_process_ticks(session.driver_pid());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const Json times = session.execute(
        "const paint = performance.getEntriesByType('paint')[0];"
        "return [paint ? paint.startTime : -1,"
        " performance.getEntriesByName('mirevast:splash-shown')[0].startTime];");
    const double paint = times[0].get<double>();
    const double splash = times[1].get<double>();
    state.counters["splash_ms"] = splash;
    if (paint >= 0) {
      state.counters["first_paint_ms"] = paint;
      state.counters["first_paint_to_splash_ms"] = splash - paint;
    }
    state.counters["splash_web_cpu_percent"] =
        100.0 * static_cast<double>(after - before) /
        (static_cast<double>(sysconf(_SC_CLK_TCK)) * seconds);
    session.close_window();
    if (const double floor = blank_window_first_paint_ms(session); floor >= 0) {
      state.counters["floor_first_paint_ms"] = floor;
      state.counters["splash_after_floor_ms"] = splash - floor;
    }
  }
}
BENCHMARK(BM_FirstStartSplashWindow)->Iterations(1)->Unit(benchmark::kSecond);

// The window driven to the home page of a greeted profile, splash and tour passed, loaded
// afresh.
void open_greeted_home(testing::DesktopSession& session) {
  save_complete_identity(session);
  session.open_window({});
  session.execute(
      "localStorage.setItem('mirevast.onboarding-done', '1');"
      "sessionStorage.setItem('mirevast_welcome_shown', '1'); location.reload(); return 1;");
}

// The home page while the owner moves the pointer (the real pointer, a move every 200 ms): what
// the page draws while it counts as active, beside the same page at rest; the window's own
// processes together, and the web process's part.
void BM_ActiveHomeWindow(benchmark::State& state) {
  if (auto why = testing::desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  for (auto _ : state) {
    testing::DesktopSession session;
    open_greeted_home(session);
    std::this_thread::sleep_for(kIdle);
    state.counters["home_rest_cpu_percent"] =
        window_cpu_percent(session.driver_pid(), kSpan).total();
    {
      const PointerMoves hand(session.display());
      std::this_thread::sleep_for(2s);
      const WindowCpu active = window_cpu_percent(session.driver_pid(), kSpan);
      state.counters["active_home_cpu_percent"] = active.total();
      state.counters["active_home_web_cpu_percent"] = active.web;
    }
    state.counters["active_home_cpu_percent_bound"] = kActiveHomeBoundPercent;
    if (!page_drawn(state, session, "Guten")) {
      return;
    }
    session.close_window();
  }
}
BENCHMARK(BM_ActiveHomeWindow)->Iterations(1)->Unit(benchmark::kSecond);

// The home page loaded afresh in a greeted window: from its first paint to the crystal shown (its
// shaders compiled, or its still picture where WebGL is drawn in software), or to the flat glyph
// where the view has no WebGL.
void BM_HomeHeroWindow(benchmark::State& state) {
  if (auto why = testing::desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  for (auto _ : state) {
    testing::DesktopSession session;
    open_greeted_home(session);
    const bool shown = session.wait_for(
        "return performance.getEntriesByName('mirevast:hero-shown').length > 0 || "
        "document.querySelector('.mv-crystal-hero__flat') !== null",
        true, std::chrono::seconds(60));
    if (!shown) {
      state.SkipWithError("the home page showed no crystal within a minute");
      return;
    }
    const mirevast::Json times = session.execute(
        "const paint = performance.getEntriesByType('paint')[0];"
        "const hero = performance.getEntriesByName('mirevast:hero-shown')[0];"
        "return [paint ? paint.startTime : 0, hero ? hero.startTime : -1];");
    const double paint = times[0].get<double>();
    const double hero = times[1].get<double>();
    const bool still =
        session.execute("return !!document.querySelector('.mv-crystal-hero__still')").get<bool>();
    state.SetLabel(hero < 0 ? "flat glyph (no WebGL)"
                   : still  ? "the crystal's still picture (WebGL in software)"
                            : "crystal");
    state.counters["first_paint_ms"] = paint;
    if (hero >= 0) {
      state.counters["first_paint_to_hero_ms"] = hero - paint;
    }
    if (!page_drawn(state, session, "Guten")) {
      return;
    }
    session.close_window();
  }
}
BENCHMARK(BM_HomeHeroWindow)->Iterations(1)->Unit(benchmark::kSecond);

// The window on a profile whose identity is complete; false (the benchmark skipped) when the
// identity could not be saved.
bool open_identified_window(benchmark::State& state, testing::DesktopSession& session) {
  try {
    save_complete_identity(session);
  } catch (const std::runtime_error& error) {
    state.SkipWithError(error.what());
    return false;
  }
  session.open_window({});
  return true;
}

// The window with the chat page open, the page a user mostly leaves standing: driven there,
// greetings done and the page loaded again, then idle.
void BM_IdleChatWindow(benchmark::State& state) {
  if (auto why = testing::desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  for (auto _ : state) {
    testing::DesktopSession session;
    if (!open_identified_window(state, session)) {
      return;
    }
    session.execute(
        "localStorage.setItem('mirevast.onboarding-done', '1'); location.hash = '#/chat';"
        "location.reload(); return 1;");
    if (!session.wait_for("return location.hash", "#/chat")) {
      state.SkipWithError("the chat page did not open");
      return;
    }
    std::this_thread::sleep_for(kIdle);
    state.counters["chat_web_cpu_percent"] = web_process_cpu_percent(session.driver_pid());
    state.counters["chat_tree_pss_mib"] = tree_pss_mib(session.driver_pid());
    state.counters["chat_web_anon_mib"] = web_process_anon_mib(session.driver_pid());
    if (!page_drawn(state, session, "Unterhaltung")) {
      return;
    }
    session.close_window();

    measure_blank_window(state, session, state.counters["chat_tree_pss_mib"],
                         state.counters["chat_web_anon_mib"]);
  }
}
BENCHMARK(BM_IdleChatWindow)->Iterations(1)->Unit(benchmark::kSecond);

constexpr auto kRestMinutes = 10;
constexpr int kPageSwitches = 50;
constexpr auto kPageRead = 2s;
constexpr double kMemoryGrowthBoundPercent = 5;
// The pages the owner goes through, every one of the navigation's and the brain's.
constexpr std::array kSwitchedPages{"#/chat",       "#/growth",   "#/ranking",  "#/commerce",
                                    "#/payouts",    "#/banking",  "#/invoices", "#/trading",
                                    "#/networking", "#/calendar", "#/coding",   "#/settings",
                                    "#/brain",      "#/"};

// The home page of a greeted window left alone for ten minutes, then 50 page switches, then the
// home page again: its web processes' anonymous memory after the first page, at each minute of
// rest, and at the end, and how far the end lies from the first page's.
void BM_HomeMemoryAtRest(benchmark::State& state) {
  if (auto why = testing::desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  for (auto _ : state) {
    testing::DesktopSession session;
    open_greeted_home(session);
    std::this_thread::sleep_for(kIdle);
    const pid_t driver = session.driver_pid();
    const double first = web_process_anon_mib(driver);
    double highest = first;
    for (int minute = 1; minute <= kRestMinutes; ++minute) {
      std::this_thread::sleep_for(1min);
      highest = std::max(highest, web_process_anon_mib(driver));
    }
    const double rested = web_process_anon_mib(driver);
    for (int i = 0; i < kPageSwitches; ++i) {
      const std::string hash = kSwitchedPages[static_cast<std::size_t>(i) % kSwitchedPages.size()];
      session.execute("location.hash = " + Json(hash).dump() + "; return 1;");
      std::this_thread::sleep_for(kPageRead);
    }
    session.execute("location.hash = '#/'; return 1;");
    std::this_thread::sleep_for(kIdle);
    const double switched = web_process_anon_mib(driver);
    state.counters["first_page_web_anon_mib"] = first;
    state.counters["rested_web_anon_mib"] = rested;
    state.counters["rest_highest_web_anon_mib"] = highest;
    state.counters["rest_mib_per_minute"] = (rested - first) / kRestMinutes;
    state.counters["switched_web_anon_mib"] = switched;
    state.counters["growth_percent"] = 100.0 * (switched - first) / first;
    state.counters["growth_percent_bound"] = kMemoryGrowthBoundPercent;
    if (!page_drawn(state, session, "Guten")) {
      return;
    }
    session.close_window();
  }
}
BENCHMARK(BM_HomeMemoryAtRest)->Iterations(1)->Unit(benchmark::kSecond);

// A small text document handed to the window's bridge as the documents tab sends it.
void add_text_document(testing::DesktopSession& session, const std::string& name) {
  const std::string text = name + ": siehe angebot.txt und notizen.txt\n";
  Json bytes = Json::array();
  for (const unsigned char byte : text) {
    bytes.push_back(byte);
  }
  session.bridge(
      {{"cmd", "add_document"},
       {"args", {{"fileName", name}, {"declaredMediaType", "text/plain"}, {"bytes", bytes}}}});
}

// The star map of the brain page, the page's canvas that moves the most (its slots drift): idle
// for 15 s, when it must draw nothing, then while the real pointer moves across it, when it
// drifts. Counted only when the display shows the map itself: the names of its kinds of
// documents, which it draws beside their hubs.
void BM_BrainMapWindow(benchmark::State& state) {
  if (auto why = testing::desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  for (auto _ : state) {
    testing::DesktopSession session;
    if (!open_identified_window(state, session)) {
      return;
    }
    for (const char* name : {"angebot.txt", "notizen.txt", "preise.txt"}) {
      add_text_document(session, name);
    }
    session.execute(
        "localStorage.setItem('mirevast.onboarding-done', '1');"
        "sessionStorage.setItem('mirevast_welcome_shown', '1');"
        "location.hash = '#/brain?tab=map'; location.reload(); return 1;");
    if (!session.wait_for("return !!document.querySelector('.mv-starmap__canvas')", true)) {
      state.SkipWithError("the star map did not open");
      return;
    }
    std::this_thread::sleep_for(kIdle);
    state.counters["map_idle_web_cpu_percent"] = web_process_cpu_percent(session.driver_pid());
    {
      const PointerMoves hand(session.display(), {.across_page = true, .height_share = 0.5});
      std::this_thread::sleep_for(1s);
      state.counters["map_active_web_cpu_percent"] = web_process_cpu_percent(session.driver_pid());
      if (!page_drawn(state, session, "TABELLE")) {
        return;
      }
      // The same without the canvas: what the rest of the page draws meanwhile.
      session.execute("document.querySelector('.mv-starmap__canvas')?.remove(); return 1;");
      state.counters["map_active_no_canvas_web_cpu_percent"] =
          web_process_cpu_percent(session.driver_pid());
    }
    session.close_window();
  }
}
BENCHMARK(BM_BrainMapWindow)->Iterations(1)->Unit(benchmark::kSecond);

constexpr const char* kListOrganization = "org-long-lists";
constexpr const char* kListEmail = "listen@example.test";
constexpr const char* kListPassword = "passwort-listen";
constexpr int kLeads = 50'000;
constexpr int kPayouts = 100'000;
constexpr int kGraphEntries = 100'000;
// 750 daily series over the three months the calendar shows: about 68,000 occurrences.
constexpr int kDailySeries = 750;
constexpr double kOpenFloorMs = 1000;
constexpr double kListNodesFloor = 2000;

// Rows written straight into the backend's tables by one recursive statement each: a request
// per row would take longer than the figures.
void seed_long_lists(testing::HostedBackend& backend) {
  testing::serve_networking(backend);
  testing::serve_payout_functions(backend);
  testing::serve_brain_graph(backend);
  backend.add_organization(kListOrganization, "Listen GmbH");
  backend.add_membership(backend.add_user({.email = kListEmail, .password = kListPassword}),
                         kListOrganization);
  const std::string org = kListOrganization;
  backend.execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
      std::to_string(kLeads) +
      ") INSERT INTO networking_leads (id, organization_id, platform, platform_user_id, "
      "display_name, ai_score) SELECT 'lead-' || i, '" +
      org + "', 'instagram', 'kundin' || i, 'Kundin ' || i, i % 101 FROM n");
  seed_payouts(backend, org, kPayouts);
  backend.execute(
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
      std::to_string(kGraphEntries) +
      ") INSERT INTO knowledge_nodes (id, organization_id, domain, node_type, label) SELECT "
      "'node-' || i, '" +
      org +
      "', CASE i % 6 WHEN 0 THEN 'knowledge' WHEN 1 THEN 'identity' WHEN 2 THEN 'preferences' "
      "WHEN 3 THEN 'projects' WHEN 4 THEN 'people' ELSE 'goals' END, 'Fact', 'Eintrag ' || i "
      "FROM n");
}

// A calendar file of daily series from today on, imported by the program as a user would.
bool import_daily_series(testing::DesktopSession& session) {
  const auto file = session.profile().root() / "serien.ics";
  std::ofstream out(file);
  out << "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//serien//DE\r\n";
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  const std::chrono::year_month_day day{today};
  const std::string start =
      fmt::format("{:04}{:02}{:02}", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  for (int i = 0; i < kDailySeries; ++i) {
    out << "BEGIN:VEVENT\r\nUID:serie-" << i << "@bench\r\nDTSTAMP:" << start
        << "T000000Z\r\nDTSTART:" << start << "T" << fmt::format("{:02}{:02}", 6 + i % 14, i % 60)
        << "00Z\r\nDURATION:PT15M\r\nRRULE:FREQ=DAILY\r\nSUMMARY:Termin " << i
        << "\r\nEND:VEVENT\r\n";
  }
  out << "END:VCALENDAR\r\n";
  out.close();
  return session.run_program(
             {"call", "import_ics_file", Json{{"sourcePath", file.string()}}.dump()}) == 0;
}

struct ListPage {
  const char* name;  // the counters' prefix
  const char* hash;
  const char* list;   // the list's element
  const char* shown;  // what the page shows once its first rows are in
  const char* word;   // a word of its rows, the line under them or the panel beside them, read off
                      // the screen
};

// Milliseconds from the address to what the page shows with its first rows; -1 after 25 s (the
// driver gives a script 30 s).
constexpr const char* kOpenList = R"(
const [done, hash, shown] = [arguments[arguments.length - 1], arguments[0], arguments[1]];
const start = performance.now();
location.hash = hash;
const poll = () => {
  if (document.querySelector(shown)) done(performance.now() - start);
  else if (performance.now() - start > 25000) done(-1);
  else setTimeout(poll, 5);
};
poll();)";

void BM_LongListWindows(benchmark::State& state) {
  if (auto why = testing::desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  const std::vector<ListPage> pages{
      {"networking", "#/networking", ".mv-networking__leads", ".mv-list-pager__range", "Kundin"},
      {"payouts", "#/payouts", ".mv-payout-list", ".mv-list-pager__range", "Auszahlung"},
      {"calendar", "#/calendar", ".mv-calendar__events", ".mv-list-pager__range", "Termin"},
      // The network's count line is too small for the reader; its panel's hint is not.
      {"brain", "#/brain?tab=network", ".mv-network", ".mv-network__footer", "Details"},
  };
  for (auto _ : state) {
    testing::HostedBackend backend;
    seed_long_lists(backend);
    testing::DesktopSession session;
    save_complete_identity(session);
    if (!sign_in_to_hosted(session, backend, kListEmail, kListPassword) ||
        !import_daily_series(session)) {
      state.SkipWithError("the lists could not be seeded through the program");
      return;
    }
    session.open_window({});
    session.execute(
        "localStorage.setItem('mirevast.onboarding-done', '1');"
        "sessionStorage.setItem('mirevast_welcome_shown', '1');"
        "for (const page of ['networking', 'payouts'])"
        "  sessionStorage.setItem('mirevast.module-entry-seen.' + page, '1');"
        "location.reload(); return 1;");
    std::this_thread::sleep_for(3s);
    double worst_cpu = 0;
    for (const ListPage& page : pages) {
      const std::string name = page.name;
      const Json opened = session.execute_async(
          "(function() {" + std::string(kOpenList) + "}).apply(null, " +
          Json::array({page.hash, page.shown}).dump() + ".concat([arguments[0]]));");
      state.counters[name + "_open_ms"] = opened.get<double>();
      if (opened.get<double>() < 0) {
        // What the page showed instead, for the figure's reader.
        state.SetLabel(name + ": " +
                       session
                           .execute("const shown = document.querySelector('[role=tabpanel]')"
                                    " ?? document.querySelector('main') ?? document.body;"
                                    "return shown.innerText.slice(0, 160);")
                           .get<std::string>());
      }
      state.counters[name + "_list_nodes"] =
          session
              .execute(fmt::format("const root = document.querySelector('{}');"
                                   "return root ? root.querySelectorAll('*').length + 1 : 0;",
                                   page.list))
              .get<double>();
      std::this_thread::sleep_for(kIdle);
      const double cpu = web_process_cpu_percent(session.driver_pid());
      state.counters[name + "_idle_web_cpu_percent"] = cpu;
      worst_cpu = std::max(worst_cpu, cpu);
      if (!page_drawn(state, session, page.word)) {
        return;
      }
    }
    state.counters["open_ms_floor"] = kOpenFloorMs;
    state.counters["list_nodes_floor"] = kListNodesFloor;
    state.counters["worst_idle_web_cpu_percent"] = worst_cpu;
    state.counters["lists_tree_pss_mib"] = tree_pss_mib(session.driver_pid());
    state.counters["lists_web_anon_mib"] = web_process_anon_mib(session.driver_pid());
    session.close_window();
    measure_blank_window(state, session, state.counters["lists_tree_pss_mib"],
                         state.counters["lists_web_anon_mib"]);
  }
}
BENCHMARK(BM_LongListWindows)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
