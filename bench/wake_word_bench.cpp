// The wake-word helper with the installed default keyword, "mirevast" (the head trained in
// tools/wake-word), on espeak-ng speech by voices and in rooms its training never used
// (tools/wake-word/make_audio.py, the recipe's "held_out" part):
//   BM_DetectionRate: the recipe's held-out utterances of the keyword, one every few seconds,
//     each followed by a German sentence, read by the helper with --wav; the counters
//     utterances, detected and detection_rate, and false_alarms (detections far from any
//     utterance).
//   BM_FalseAlarmsPerHour: 10 minutes of German speech without the keyword by those voices in
//     those rooms (near words such as "Miriam", "Mehrwert" and "wir fast" among it); the counters
//     false_alarms and per_hour.
//   BM_DetectionLatency: silence, the keyword in espeak-ng's English voice, then German speech;
//     the counter latency_ms is where in the audio the detection came minus where the voice
//     fell silent after the keyword (the scorer hears 80 ms at a time, so that is its grain).
//   BM_IdleCpu: the helper, started as the program starts it, listening on the test sound
//     server's microphone to 10 s of silence; the counter cpu_percent is the CPU time of the
//     helper and its scorer over that time, in per cent of one core.

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "base/json.hpp"
#include "platform/linux/wake_helper_process.hpp"
#include "support/child_process.hpp"
#include "support/temp_profile.hpp"
#include "support/test_sound_server.hpp"
#include "support/wake_models.hpp"

namespace {

using namespace mirevast;
using namespace std::chrono_literals;

const std::filesystem::path kMakeAudio = std::filesystem::path(MIREVAST_TEST_SOURCE_DIR) / ".." /
                                         ".." / ".." / "tools" / "wake-word" / "make_audio.py";

// The held-out audio of the recipe, made by its own script.
bool make_audio(const std::vector<std::string>& what) {
  std::vector<std::string> argv{"/usr/bin/python3", kMakeAudio.string()};
  argv.insert(argv.end(), what.begin(), what.end());
  const testing::SpawnedProgram maker = testing::spawn_child(
      argv, testing::current_environment(), {.quiet_stderr = true, .end_with_parent = true});
  int status = 0;
  ::waitpid(maker.pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The helper on the WAV file, with its error output (where it heard what) after its output.
std::string helper_says(const std::filesystem::path& dir, const std::filesystem::path& wav) {
  const testing::SpawnedProgram helper = testing::spawn_child(
      {"sh", "-c", "exec \"$0\" \"$@\" 2>&1", testing::kWakeHelperBinary.string(), dir.string(),
       (dir / "keywords.txt").string(), "--wav", wav.string()},
      testing::current_environment(), {.capture_stdout = true, .end_with_parent = true});
  std::string output;
  char buffer[4096];
  for (ssize_t got = 0; (got = ::read(helper.stdout_fd, buffer, sizeof buffer)) > 0;) {
    output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(helper.stdout_fd);
  ::waitpid(helper.pid, nullptr, 0);
  return output;
}

std::vector<double> detection_times(const std::string& output) {
  static const std::regex at(R"(keyword "[^"]*" \(score [0-9.]+\) at ([0-9.]+) s)");
  std::vector<double> times;
  for (auto it = std::sregex_iterator(output.begin(), output.end(), at);
       it != std::sregex_iterator(); ++it) {
    times.push_back(std::stod((*it)[1]));
  }
  return times;
}

double wav_seconds(const std::filesystem::path& file) {
  return static_cast<double>(std::filesystem::file_size(file) - 44) / 2.0 / 16'000.0;
}

void BM_DetectionRate(benchmark::State& state) {
  testing::TempProfile profile;
  const auto dir = profile.data_dir() / "wake";
  testing::install_wake_models(dir, testing::kTrainedKeyword);
  const auto wav = profile.data_dir() / "keyword.wav";
  if (!make_audio({"held-out-keyword", wav.string()})) {
    state.SkipWithError("make_audio.py failed (espeak-ng, sox and python3-numpy are needed)");
    return;
  }
  std::ifstream listing(wav.string() + ".json");
  const Json ends = Json::parse(listing)["keyword_ends"];
  std::size_t detected = 0;
  std::size_t stray = 0;
  for (auto _ : state) {
    const auto times = detection_times(helper_says(dir, wav));
    detected = 0;
    std::vector<bool> used(times.size(), false);
    for (const Json& end : ends) {
      bool heard = false;
      for (std::size_t i = 0; i < times.size(); ++i) {
        if (times[i] >= end.get<double>() - 0.3 && times[i] <= end.get<double>() + 1.0) {
          heard = true;
          used[i] = true;
        }
      }
      detected += heard ? 1 : 0;
    }
    stray = static_cast<std::size_t>(std::count(used.begin(), used.end(), false));
  }
  state.counters["utterances"] = static_cast<double>(ends.size());
  state.counters["detected"] = static_cast<double>(detected);
  state.counters["detection_rate"] =
      static_cast<double>(detected) / static_cast<double>(ends.size());
  state.counters["false_alarms"] = static_cast<double>(stray);
}
BENCHMARK(BM_DetectionRate)->Iterations(1)->Unit(benchmark::kSecond);

void BM_FalseAlarmsPerHour(benchmark::State& state) {
  testing::TempProfile profile;
  const auto dir = profile.data_dir() / "wake";
  testing::install_wake_models(dir, testing::kTrainedKeyword);
  const auto wav = profile.data_dir() / "german.wav";
  if (!make_audio({"held-out-speech", wav.string(), "600"})) {
    state.SkipWithError("make_audio.py failed (espeak-ng, sox and python3-numpy are needed)");
    return;
  }
  const double minutes = wav_seconds(wav) / 60.0;
  std::size_t alarms = 0;
  for (auto _ : state) {
    alarms = detection_times(helper_says(dir, wav)).size();
  }
  state.counters["speech_minutes"] = minutes;
  state.counters["false_alarms"] = static_cast<double>(alarms);
  state.counters["per_hour"] = static_cast<double>(alarms) * 60.0 / minutes;
}
BENCHMARK(BM_FalseAlarmsPerHour)->Iterations(1)->Unit(benchmark::kSecond);

// Where the voice in espeak-ng's WAV file falls silent: its last sample above 1 %.
double speech_end_seconds(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t last = 0;
  for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
    std::int16_t sample = 0;
    std::memcpy(&sample, bytes.data() + at, 2);
    if (std::abs(sample) > 327) {
      last = (at - 44) / 2;
    }
  }
  return static_cast<double>(last) / 22'050.0;
}

void BM_DetectionLatency(benchmark::State& state) {
  testing::TempProfile profile;
  const auto dir = profile.data_dir() / "wake";
  testing::install_wake_models(dir, testing::kTrainedKeyword);
  const auto wav = profile.data_dir() / "keyword.wav";
  testing::write_speech_wav(wav, "Mirevast", "Wie spät ist es?");
  const double word_end =
      testing::kLeadSeconds + speech_end_seconds(std::filesystem::path(wav.string() + ".en.wav"));
  double latency = -1;
  for (auto _ : state) {
    const auto times = detection_times(helper_says(dir, wav));
    if (times.size() != 1) {
      state.SkipWithError("the keyword was not heard exactly once");
      return;
    }
    latency = (times[0] - word_end) * 1000.0;
  }
  state.counters["latency_ms"] = latency;
}
BENCHMARK(BM_DetectionLatency)->Iterations(3)->Unit(benchmark::kMillisecond);

// utime + stime of the process, in seconds.
double cpu_seconds(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14 || i == 15) {
      ticks += std::stod(field);
    }
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The processes whose parent is pid.
std::vector<int> children_of(int pid) {
  std::vector<int> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    std::ifstream in(entry.path() / "stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    if (close == std::string::npos) {
      continue;
    }
    std::istringstream fields(stat.substr(close + 2));
    std::string state_letter;
    int parent = 0;
    fields >> state_letter >> parent;
    if (parent == pid) {
      found.push_back(std::stoi(name));
    }
  }
  return found;
}

// The helper as the program starts it; its process is the child of ours that runs its file.
int helper_process() {
  for (const int pid : children_of(::getpid())) {
    std::error_code ec;
    if (std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec) ==
        testing::kWakeHelperBinary) {
      return pid;
    }
  }
  return -1;
}

void BM_IdleCpu(benchmark::State& state) {
  if (!testing::TestSoundServer::installed()) {
    state.SkipWithError("pulseaudio is not installed");
    return;
  }
  testing::TestSoundServer sound;
  testing::TempProfile profile;
  const auto dir = profile.data_dir() / "wake";
  testing::install_wake_models(dir, testing::kTrainedKeyword);
  ::setenv("PULSE_SERVER", sound.address().c_str(), 1);  // the helper's sound server
  double percent = 0;
  for (auto _ : state) {
    auto helper = platform::spawn_wake_helper(testing::kWakeHelperBinary, dir, dir / "keywords.txt",
                                              "TestMikrofon", {});
    if (!helper) {
      state.SkipWithError(
          ("the helper did not start: " + platform::describe(helper.error())).c_str());
      return;
    }
    const int pid = helper_process();
    std::vector<int> pids = children_of(pid);
    pids.push_back(pid);
    double before = 0;
    for (const int each : pids) {
      before += cpu_seconds(each);
    }
    const auto started = std::chrono::steady_clock::now();
    sound.speak(testing::silence(10));
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    double after = 0;
    for (const int each : pids) {
      after += cpu_seconds(each);
    }
    percent = (after - before) / elapsed * 100.0;
    state.counters["processes"] = static_cast<double>(pids.size());
  }
  ::unsetenv("PULSE_SERVER");
  state.counters["cpu_percent"] = percent;
}
BENCHMARK(BM_IdleCpu)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
