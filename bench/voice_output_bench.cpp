// Voice output: how soon an answer is heard, how fast the voices synthesize, and what speaking
// costs the processor. Played on a private sound server's null sink.
//   BM_SpeakToFirstLevel: speak_text with a two-sentence answer on the system voice; the time
//     from the call to the first "amplitude" message, which the player sends once the first
//     1/12 s of the first sentence has been pulled by the output stream (so about 80 ms of
//     audio after the first sample went out). Reported as median_ms over the iterations.
//   BM_SystemVoiceRealTimeFactor / BM_HelperRealTimeFactor: synthesis time over audio time for
//     a paragraph of German, in process and through the speech-synthesis helper.
//   BM_CpuWhileSpeaking: this process's CPU time over wall time while a four-sentence answer is
//     synthesized and played to its end, in percent of one core.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>

#include "app/domain_services.hpp"
#include "commands/command.hpp"
#include "domains/voice/capture/wav_decode.hpp"
#include "domains/voice/speech/speech_output.hpp"
#include "platform/linux/espeak_system_voices.hpp"
#include "platform/linux/pulse_audio_host.hpp"
#include "platform/linux/tts_helper_process.hpp"
#include "runtime/task_pool.hpp"
#include "support/temp_profile.hpp"
#include "support/test_sound_server.hpp"

namespace {

using namespace mirevast;
using Clock = std::chrono::steady_clock;

const std::string kParagraph =
    "Guten Morgen. Heute stehen drei Termine in deinem Kalender, der erste um neun Uhr mit der "
    "Firma Müller. Zwei Rechnungen sind seit gestern bezahlt, eine ist noch offen und wird am "
    "Freitag fällig. Soll ich dir die Zusammenfassung per E-Mail schicken?";

// Keeps when the first level came and wakes the waiter at the end of the speech.
class TimingChannel : public runtime::Channel {
 public:
  void send(const Json& message) override {
    const std::lock_guard lock(mutex_);
    if (message["type"] == "amplitude" && !first_level_) {
      first_level_ = Clock::now();
    }
  }
  std::optional<Clock::time_point> first_level() const {
    const std::lock_guard lock(mutex_);
    return first_level_;
  }

 private:
  mutable std::mutex mutex_;
  std::optional<Clock::time_point> first_level_;
};

struct SpeakingApp {
  SpeakingApp() : sound(), tasks(2, 2) {
    app::provide_domain_services(
        app, {.platform = {
                  .voice = {.audio = std::make_shared<platform::PulseAudioHost>("Mirevast",
                                                                                sound.address()),
                            .system_voices = std::make_shared<platform::EspeakSystemVoices>()}}});
    app.tasks = &tasks;
  }
  testing::TestSoundServer sound;
  runtime::TaskPool tasks;
  runtime::AppState app;
};

double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void BM_SpeakToFirstLevel(benchmark::State& state) {
  SpeakingApp speaking;
  std::vector<double> waits_ms;
  for (auto _ : state) {
    auto channel = std::make_shared<TimingChannel>();
    const auto asked = Clock::now();
    (void)voice::speak_text(speaking.app, "Guten Morgen. Wie kann ich helfen?", channel);
    if (const auto first = channel->first_level()) {
      waits_ms.push_back(std::chrono::duration<double, std::milli>(*first - asked).count());
    }
  }
  std::sort(waits_ms.begin(), waits_ms.end());
  state.counters["median_ms"] = waits_ms.empty() ? -1.0 : waits_ms[waits_ms.size() / 2];
}
BENCHMARK(BM_SpeakToFirstLevel)->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_SystemVoiceRealTimeFactor(benchmark::State& state) {
  platform::EspeakSystemVoices voices;
  double synthesis = 0;
  double audio = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const auto wav = voices.synthesize(kParagraph, 1.0F, nullptr, {});
    synthesis += std::chrono::duration<double>(Clock::now() - start).count();
    const auto decoded = wav ? voice::decode_wav(*wav)
                             : std::unexpected(voice::VoiceError{voice::VoiceError::Kind::synthesis,
                                                                 platform::describe(wav.error())});
    if (decoded) {
      audio += static_cast<double>(decoded->samples.size()) / decoded->sample_rate;
    }
  }
  state.counters["real_time_factor"] = audio > 0 ? synthesis / audio : -1.0;
}
BENCHMARK(BM_SystemVoiceRealTimeFactor)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_HelperRealTimeFactor(benchmark::State& state) {
  const testing::TempProfile profile;
  const auto model = profile.root() / "voice.onnx";
  const auto config = profile.root() / "voice.onnx.json";
  std::ofstream(model) << "voice";
  std::ofstream(config) << R"({"espeak":{"voice":"de"}})";
  const auto helper = std::filesystem::path(MIREVAST_BINARY).parent_path() / "mirevast-tts-helper";
  auto engine = platform::spawn_tts_helper(helper, model, config);
  if (!engine) {
    state.SkipWithError(platform::describe(engine.error()).c_str());
    return;
  }
  double synthesis = 0;
  double audio = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const auto spoken = (*engine)->synthesize(kParagraph, 1.0F);
    synthesis += std::chrono::duration<double>(Clock::now() - start).count();
    if (spoken) {
      audio += static_cast<double>(spoken->samples.size()) / spoken->sample_rate;
    }
  }
  state.counters["real_time_factor"] = audio > 0 ? synthesis / audio : -1.0;
}
BENCHMARK(BM_HelperRealTimeFactor)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_CpuWhileSpeaking(benchmark::State& state) {
  SpeakingApp speaking;
  double cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    const double cpu_before = cpu_seconds();
    const auto start = Clock::now();
    (void)voice::speak_text(speaking.app, kParagraph, std::make_shared<TimingChannel>());
    wall += std::chrono::duration<double>(Clock::now() - start).count();
    cpu += cpu_seconds() - cpu_before;
  }
  state.counters["cpu_percent"] = wall > 0 ? 100.0 * cpu / wall : -1.0;
}
BENCHMARK(BM_CpuWhileSpeaking)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
