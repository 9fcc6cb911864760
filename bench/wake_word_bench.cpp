// The wake-word helper with its shipped models ("hey jarvis"), on espeak-ng speech:
//   BM_FalseAlarmsPerHour: 10 minutes of German speech without the keyword, read by the helper
//     with --wav; the counters false_alarms and per_hour.
//   BM_DetectionLatency: silence, the keyword, then German speech; the counter latency_ms is
//     where in the audio the detection came minus where the voice fell silent after the
//     keyword (the scorer hears 80 ms at a time, so that is its grain; the time the scorer
//     takes per 80 ms comes on top in real time).
//   BM_IdleCpu: the helper, started as the program starts it, listening on the test sound
//     server's microphone to 10 s of silence; the counter cpu_percent is the CPU time of the
//     helper and its scorer over that time, in per cent of one core.

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "platform/linux/wake_helper_process.hpp"
#include "support/child_process.hpp"
#include "support/temp_profile.hpp"
#include "support/test_sound_server.hpp"
#include "support/wake_models.hpp"

namespace {

using namespace mirevast;
using namespace std::chrono_literals;

const char* const kSentences[] = {
    "Guten Morgen, wie geht es dir heute?",
    "Bitte erstelle eine Rechnung für den Kunden Müller über zweihundert Euro.",
    "Welche Termine habe ich morgen im Kalender?",
    "Der Umsatz im letzten Monat war höher als erwartet.",
    "Schicke dem Lieferanten eine Erinnerung wegen der offenen Bestellung.",
    "Wie spät ist es in New York?",
    "Lies mir bitte die neuen Nachrichten vor.",
    "Das Wetter wird am Wochenende sonnig und warm.",
    "Kannst du die Präsentation bis Donnerstag fertig machen?",
    "Ich brauche eine Übersicht über alle unbezahlten Rechnungen.",
};

// About `seconds` of German speech without the keyword, in one WAV file.
void write_german_speech(const std::filesystem::path& file, double seconds) {
  std::string text;
  // espeak-ng takes about 2.8 s for one of these.
  const auto rounds = static_cast<int>(seconds / 2.8);
  for (int i = 0; i < rounds; ++i) {
    text += std::string(kSentences[i % std::size(kSentences)]) + " ";
  }
  testing::write_speech_wav(file, "", text);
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
  return static_cast<double>(std::filesystem::file_size(file) - 44) / 2.0 / 22'050.0;
}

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

void BM_FalseAlarmsPerHour(benchmark::State& state) {
  testing::TempProfile profile;
  const auto dir = profile.data_dir() / "wake";
  testing::install_wake_models(dir);
  const auto wav = profile.data_dir() / "german.wav";
  write_german_speech(wav, 600);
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

void BM_DetectionLatency(benchmark::State& state) {
  testing::TempProfile profile;
  const auto dir = profile.data_dir() / "wake";
  testing::install_wake_models(dir);
  const auto wav = profile.data_dir() / "keyword.wav";
  testing::write_speech_wav(wav, "hey jarvis", "Wie spät ist es?");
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
  testing::install_wake_models(dir);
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
