// The chat page in the window as a person uses it, the program started plainly and driven only
// through the display's pointer and keyboard: opened by a click on "Chat" in the sidebar, then
// under the moving pointer (what its processes cost meanwhile, and how soon after the last move
// they rest), and a question typed into its input whose answer, 60 words, a local model server
// on 127.0.0.1 streams at ten pieces a second (what the window costs while the answer streams,
// and how soon after its last piece it rests). Beside them the bare window under the same
// pointer. A figure counts only when the display shows its page: a word of it read off the
// screen. The window is drawn by the processor, as on a computer without a graphics card. Run
// it inside `dbus-run-session -- scripts/with-keyring`; it needs Xvfb.

#include <benchmark/benchmark.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include <fmt/format.h>

#include "base/json.hpp"
#include "support/child_process.hpp"
#include "support/desktop_session.hpp"
#include "support/screen_picture.hpp"
#include "support/streaming_model.hpp"
#include "window_figures.hpp"

namespace {

using namespace std::chrono_literals;
namespace testing = mirevast::testing;
using namespace mirevast::bench;
using mirevast::Json;

constexpr auto kSettle = 8s;
constexpr auto kSpan = 10s;
constexpr auto kRestWatch = 8s;
constexpr double kPointerBoundPercent = 20;
constexpr double kStreamingBoundPercent = 50;
constexpr double kRestBoundS = 2;
// The words of the chat page beside the sidebar: its head's history button, its input.
constexpr const char* kChatWord = "Unterhaltungen";
constexpr const char* kInputWord = "tippen";
constexpr int kAnswerWords = 60;
constexpr auto kPiecePace = 100ms;
// The answer's last word, read off the screen once it has streamed.
constexpr const char* kAnswerEnd = "beisammen";
constexpr const char* kModel = "llama3.2:3b";
// The hand crosses the page at the height of the orb, over it and the columns beside it.
constexpr PointerPath kOverTheOrb{.across_page = true, .height_share = 0.4};

// A greeted window started plainly, its home page shown, then the chat page opened by a click
// on its sidebar entry and settled; false (the benchmark skipped) when a step did not show.
bool open_chat_by_click(benchmark::State& state, const std::string& display) {
  if (!shows_page_word(display, "Guten", 60s)) {
    state.SkipWithError("the home page was not drawn after the start");
    return false;
  }
  std::this_thread::sleep_for(kSettle);
  if (!click_word(display, "Chat", WindowPart::sidebar) ||
      !shows_page_word(display, kChatWord, 15s)) {
    state.SkipWithError("the chat page did not open by a click on \"Chat\"");
    return false;
  }
  std::this_thread::sleep_for(kSettle);
  return true;
}

// The window's processor time while the real pointer moves over it, in % of one core, and the
// seconds after the last move at which it rested.
struct UnderPointer {
  WindowCpu percent;
  double rest_after_s = 0;
};

UnderPointer under_pointer(pid_t root, const std::string& display) {
  const CpuTimeline timeline(root);
  UnderPointer figures;
  CpuTimeline::Sample last_move;
  {
    const PointerMoves hand(display, kOverTheOrb);
    std::this_thread::sleep_for(2s);
    figures.percent = window_cpu_percent(root, kSpan);
    last_move = timeline.now();
  }
  std::this_thread::sleep_for(kRestWatch);
  figures.rest_after_s = rest_after_seconds(timeline.samples(), last_move.at, timeline.now().at);
  return figures;
}

void BM_ChatUnderPointer(benchmark::State& state) {
  if (auto why = testing::desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  for (auto _ : state) {
    testing::DesktopSession session;
    pid_t program = 0;
    try {
      program = start_greeted_window(session);
    } catch (const std::runtime_error& error) {
      state.SkipWithError(error.what());
      return;
    }
    if (!open_chat_by_click(state, session.display())) {
      stop(program);
      return;
    }
    state.counters["chat_rest_cpu_percent"] = window_cpu_percent(program, kSpan).total();
    const UnderPointer moved = under_pointer(program, session.display());
    state.counters["chat_pointer_cpu_percent"] = moved.percent.total();
    state.counters["chat_pointer_web_cpu_percent"] = moved.percent.web;
    state.counters["chat_pointer_cpu_percent_bound"] = kPointerBoundPercent;
    state.counters["rest_after_pointer_s"] = moved.rest_after_s;
    state.counters["rest_after_pointer_s_bound"] = kRestBoundS;
    const bool drawn = page_drawn(state, session, kChatWord);
    stop(program);
    if (!drawn) {
      return;
    }

    const pid_t floor =
        testing::spawn_child({MIREVAST_BLANK_WINDOW}, session.environment(), {.quiet_stderr = true})
            .pid;
    std::this_thread::sleep_for(kSettle);
    state.counters["floor_pointer_cpu_percent"] =
        under_pointer(floor, session.display()).percent.total();
    stop(floor);
  }
}
BENCHMARK(BM_ChatUnderPointer)->Iterations(1)->Unit(benchmark::kSecond);

// The local model as the chat's provider, in the driven window before the plain start.
void choose_local_model(testing::DesktopSession& session) {
  Json provider = session.bridge({{"cmd", "get_provider_settings"}, {"args", Json::object()}});
  if (provider.value("ok", false) != true) {
    throw std::runtime_error("the provider settings could not be read");
  }
  Json settings = provider["value"];
  settings.update({{"activeProvider", "ollama"}, {"ollamaModel", kModel}});
  const Json saved =
      session.bridge({{"cmd", "save_provider_settings"}, {"args", {{"settings", settings}}}});
  if (saved.value("ok", false) != true) {
    throw std::runtime_error("the local model could not be chosen");
  }
}

void BM_StreamedAnswer(benchmark::State& state) {
  if (auto why = testing::desktop_unavailable()) {
    state.SkipWithError(why->c_str());
    return;
  }
  for (auto _ : state) {
    testing::StreamingModel model(kModel, testing::answer_words(kAnswerWords), kPiecePace);
    testing::DesktopSession session;
    session.add_environment("MIREVAST_OLLAMA_URL=" + model.url());
    pid_t program = 0;
    try {
      program = start_greeted_window(session, [&session] { choose_local_model(session); });
    } catch (const std::runtime_error& error) {
      state.SkipWithError(error.what());
      return;
    }
    const std::string& display = session.display();
    if (!open_chat_by_click(state, display)) {
      stop(program);
      return;
    }
    const CpuTimeline timeline(program);
    if (!click_word(display, kInputWord, WindowPart::page)) {
      state.SkipWithError("the chat page's input was not shown");
      stop(program);
      return;
    }
    testing::type_keys(display, "Was kam letzten Monat herein?\n");
    const CpuTimeline::Sample typed = timeline.now();
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (!model.ended_at() && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(100ms);
    }
    if (!model.first_piece_at() || !model.ended_at()) {
      state.SkipWithError("the local model was not asked, or its answer did not end");
      stop(program);
      return;
    }
    std::this_thread::sleep_for(kRestWatch);
    const auto samples = timeline.samples();
    const double first = timeline.at(*model.first_piece_at());
    const double ended = timeline.at(*model.ended_at());
    // The samples that bound the span the answer streamed, from its first piece to its end.
    const auto from =
        std::ranges::find_if(samples, [first](const auto& s) { return s.at >= first; });
    const auto to = std::ranges::find_if(samples, [ended](const auto& s) { return s.at >= ended; });
    if (from == samples.end() || to == samples.end() || to->at - from->at < 1) {
      state.SkipWithError("the answer streamed too briefly to be measured");
      stop(program);
      return;
    }
    const WindowCpu streaming = to->cpu.since(from->cpu);
    state.counters["streaming_cpu_percent"] = percent_between(*from, *to);
    state.counters["streaming_web_cpu_percent"] = 100.0 * streaming.web / (to->at - from->at);
    state.counters["streaming_cpu_percent_bound"] = kStreamingBoundPercent;
    state.counters["streamed_s"] = ended - first;
    state.counters["typed_to_first_piece_s"] = first - typed.at;
    state.counters["rest_after_answer_s"] = rest_after_seconds(samples, ended, samples.back().at);
    state.counters["rest_after_answer_s_bound"] = kRestBoundS;
    state.SetLabel(fmt::format("while streaming: program {:.1f} %, web {:.1f} %, network {:.1f} %",
                               100.0 * streaming.program / (to->at - from->at),
                               100.0 * streaming.web / (to->at - from->at),
                               100.0 * streaming.network / (to->at - from->at)));
    const bool drawn = page_drawn(state, display, kAnswerEnd);
    stop(program);
    if (!drawn) {
      return;
    }
  }
}
BENCHMARK(BM_StreamedAnswer)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
