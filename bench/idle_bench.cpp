// Idle figures beside their floors. Serve mode after start-up and 15 s idle: resident memory,
// proportional memory and threads, against a trivial program that links the same shared
// libraries and waits. The window after 15 s idle, its greetings passed: the web process's
// CPU (median of ten one-second samples, in % of one core) and the whole tree's proportional
// memory, against a bare WebKitGTK window showing about:blank on the same kind of display; the
// same two figures with the chat page open, against the same floor; the web process's CPU of a
// fresh profile's window under its welcome splash, and of the home page while the pointer moves;
// the time from the home page's first paint to its crystal; a first start's time from the view's
// first paint to the welcome splash, and the splash's CPU. The brain page's star map with three
// documents: idle, and while the pointer moves over it.
// Run it inside `dbus-run-session -- scripts/with-keyring`; the window figures need Xvfb.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.hpp"
#include "support/desktop_session.hpp"
#include "support/serve_process.hpp"
#include "window_figures.hpp"

namespace {

using namespace std::chrono_literals;
namespace testing = mirevast::testing;
using namespace mirevast::bench;
using mirevast::Json;

constexpr auto kIdle = 15s;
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

void stop(pid_t pid) {
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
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

// A window whose greetings are done: the identity saved complete and the tour marked as seen in
// the view's storage (the splash still greets every start and then leaves).
pid_t start_greeted_window(testing::DesktopSession& session) {
  save_complete_identity(session);
  session.open_window({});
  session.execute("localStorage.setItem('mirevast.onboarding-done', '1'); return 1;");
  std::this_thread::sleep_for(2s);  // the view writes its storage out a moment later
  if (!session.close_window()) {
    // A second start would only hand over to it and end, leaving nothing to measure.
    throw std::runtime_error("the greeting window did not end");
  }
  return session.spawn_program({});
}

// The floor of a window's figures, on the same display after it: a bare WebKitGTK window, idle
// as long; and the window's memory as a multiple of the floor's.
void measure_blank_window(benchmark::State& state, testing::DesktopSession& session,
                          double window_pss_mib) {
  const pid_t floor =
      testing::spawn_child({MIREVAST_BLANK_WINDOW}, session.environment(), {.quiet_stderr = true})
          .pid;
  std::this_thread::sleep_for(kIdle);
  state.counters["floor_web_cpu_percent"] = web_process_cpu_percent(floor);
  state.counters["floor_tree_pss_mib"] = tree_pss_mib(floor);
  stop(floor);
  if (state.counters["floor_tree_pss_mib"] == 0) {
    // Its processes were gone before they were read: no floor to divide by.
    state.SkipWithError("the bare window ended before its figures were read");
    return;
  }
  state.counters["pss_ratio"] = window_pss_mib / state.counters["floor_tree_pss_mib"];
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
    stop(program);

    measure_blank_window(state, session, state.counters["tree_pss_mib"]);
  }
}
BENCHMARK(BM_IdleWindow)->Iterations(1)->Unit(benchmark::kSecond);

// The window of a fresh profile, its welcome splash still showing over the home page.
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
    stop(program);
  }
}
BENCHMARK(BM_IdleFirstStartWindow)->Iterations(1)->Unit(benchmark::kSecond);

// A fresh profile's first start: from the view's first paint (its dark background) to the
// welcome splash's first frame, both counted from the document's start; and the web process's
// CPU over the splash's first three seconds, the home page loading beneath it.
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

// The home page while the owner moves the pointer (one move every 200 ms): what the page
// draws while it counts as active.
void BM_ActiveHomeWindow(benchmark::State& state) {
  if (auto why = testing::desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  for (auto _ : state) {
    testing::DesktopSession session;
    open_greeted_home(session);
    std::this_thread::sleep_for(kIdle);
    session.execute(
        "setInterval(() => window.dispatchEvent(new PointerEvent('pointermove')), 200); "
        "return 1;");
    std::this_thread::sleep_for(2s);
    state.counters["active_home_web_cpu_percent"] = web_process_cpu_percent(session.driver_pid());
    // The same without the panes' floating, then without the crystal's and the brain's
    // canvases as well: what each part of the page draws.
    session.execute(
        "const s = document.createElement('style'); s.textContent = '.mv-home-pane { animation: "
        "none !important }'; document.head.append(s); return 1;");
    state.counters["active_home_still_panes_web_cpu_percent"] =
        web_process_cpu_percent(session.driver_pid());
    session.execute(
        "document.querySelectorAll('.mv-crystal-hero canvas, .mv-brain-hero canvas')"
        ".forEach((canvas) => canvas.remove()); return 1;");
    state.counters["active_home_no_scenes_web_cpu_percent"] =
        web_process_cpu_percent(session.driver_pid());
    session.close_window();
  }
}
BENCHMARK(BM_ActiveHomeWindow)->Iterations(1)->Unit(benchmark::kSecond);

// The home page loaded afresh in a greeted window: from its first paint to the crystal shown
// (its shaders compiled), or to the flat glyph where the view has no WebGL.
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
    state.SetLabel(hero < 0 ? "flat glyph (no WebGL)" : "crystal");
    state.counters["first_paint_ms"] = paint;
    if (hero >= 0) {
      state.counters["first_paint_to_hero_ms"] = hero - paint;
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
    session.close_window();

    measure_blank_window(state, session, state.counters["chat_tree_pss_mib"]);
  }
}
BENCHMARK(BM_IdleChatWindow)->Iterations(1)->Unit(benchmark::kSecond);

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
// for 15 s, when it must draw nothing, then while the pointer moves over it, when it drifts.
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
    session.execute(
        "const c = document.querySelector('.mv-starmap__canvas');"
        "setInterval(() => c.dispatchEvent(new PointerEvent('pointermove', {bubbles: true})), "
        "200); return 1;");
    std::this_thread::sleep_for(1s);
    state.counters["map_active_web_cpu_percent"] = web_process_cpu_percent(session.driver_pid());
    // The same without the canvas: what the rest of the page draws meanwhile.
    session.execute("document.querySelector('.mv-starmap__canvas')?.remove(); return 1;");
    state.counters["map_active_no_canvas_web_cpu_percent"] =
        web_process_cpu_percent(session.driver_pid());
    session.close_window();
  }
}
BENCHMARK(BM_BrainMapWindow)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
