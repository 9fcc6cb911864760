// Voice input: what the capture costs on the audio thread, how fast the recognizer is, and how
// long the page waits for the final transcript after the user stops speaking.
//   BM_CapturePath48kStereo: CPU time per second of 48 kHz stereo audio through the capture's
//     chunk processing (down to mono, to 16 kHz, level, speech detection, buffer), 10 ms chunks.
//   BM_RecognitionRealTimeFactor: the whisper.cpp recognizer beside the program, on the tests'
//     own small model (no real model ships), on 10 s of espeak-ng German speech; the counter
//     real_time_factor is recognition time over audio time: the round trip through the
//     recognizer and the engine's work on a one-layer model. A real model's work comes on top.
//   BM_LastChunkToFinalTranscript: a push-to-talk turn fed 3 s of that speech in real time
//     (partial transcripts included); the time from the last chunk and the stop to the
//     "final_transcript" message.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <thread>

#include "app/domain_services.hpp"
#include "domains/voice/capture/chunk_processor.hpp"
#include "domains/voice/listening_turn.hpp"
#include "domains/voice/microphone_slot.hpp"
#include "domains/voice/voice_service.hpp"
#include "platform/linux/whisper_recognizer.hpp"
#include "runtime/task_pool.hpp"
#include "support/fake_audio_host.hpp"
#include "support/small_whisper_model.hpp"
#include "support/temp_profile.hpp"
#include "support/test_sound_server.hpp"

namespace {

using namespace mirevast;
using Clock = std::chrono::steady_clock;

constexpr double kSpeechSeconds = 10.0;

// espeak-ng German as the recognizer's 16 kHz mono, the sentence said again until `seconds`
// are full.
std::vector<float> german_speech(double seconds) {
  const std::string raw = testing::spoken_german(
      "Hallo Welt, wie spät ist es. Bitte erstelle eine Rechnung für den Kunden Müller über "
      "zweihundert Euro und schicke sie morgen früh per E-Mail.",
      0.2, 0.2);
  std::vector<float> sentence;
  for (std::size_t at = 0; at + 4 <= raw.size(); at += 12) {  // every third 48 kHz frame
    std::int16_t left = 0;
    std::int16_t right = 0;
    std::memcpy(&left, raw.data() + at, 2);
    std::memcpy(&right, raw.data() + at + 2, 2);
    sentence.push_back((static_cast<float>(left) + static_cast<float>(right)) / 65536.0F);
  }
  const auto wanted = static_cast<std::size_t>(seconds * 16'000);
  std::vector<float> samples;
  while (samples.size() < wanted) {
    samples.insert(samples.end(), sentence.begin(), sentence.end());
  }
  samples.resize(wanted);
  return samples;
}

std::shared_ptr<platform::Transcriber> load_recognizer(const testing::TempProfile& profile) {
  const auto model = profile.root() / "ggml-small.bin";
  testing::write_small_whisper_model(model);
  auto loaded = platform::whisper_transcriber_loader()(model);
  return loaded ? *loaded : nullptr;
}

void BM_CapturePath48kStereo(benchmark::State& state) {
  // One second: 100 chunks of 480 frames, a 220 Hz tone that comes and goes every 200 ms.
  std::vector<std::vector<float>> second(100);
  for (std::size_t c = 0; c < second.size(); ++c) {
    const float amplitude = (c / 20) % 2 == 0 ? 0.3F : 0.001F;
    for (std::size_t f = 0; f < 480; ++f) {
      const float t = static_cast<float>(c * 480 + f) / 48'000.0F;
      const float sample = amplitude * std::sin(2.0F * 3.14159265F * 220.0F * t);
      second[c].push_back(sample);
      second[c].push_back(sample * 0.8F);
    }
  }
  auto buffer = std::make_shared<voice::SampleBuffer>();
  auto [events, receiver] = voice::make_message_queue<voice::CaptureEvent>();
  voice::ChunkProcessor processor({48'000, 2}, 0.3F, buffer, events);
  for (auto _ : state) {
    for (const auto& chunk : second) {
      processor.process(chunk);
    }
    state.PauseTiming();  // what the listener does on its own thread
    while (receiver.receive_until(Clock::now()).message) {
    }
    buffer->take();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CapturePath48kStereo)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_RecognitionRealTimeFactor(benchmark::State& state) {
  const testing::TempProfile profile;
  const auto recognizer = load_recognizer(profile);
  if (!recognizer) {
    state.SkipWithError("the recognizer did not load its model");
    return;
  }
  const std::vector<float> speech = german_speech(kSpeechSeconds);
  double seconds = 0;
  for (auto _ : state) {
    const auto started = Clock::now();
    auto text = recognizer->transcribe(speech, "de");
    seconds += std::chrono::duration<double>(Clock::now() - started).count();
    benchmark::DoNotOptimize(text);
  }
  state.counters["real_time_factor"] =
      benchmark::Counter(seconds / kSpeechSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RecognitionRealTimeFactor)->Unit(benchmark::kMillisecond)->Iterations(3);

// Records when the final transcript arrives.
class FinalWatch : public runtime::Channel {
 public:
  void send(const Json& message) override {
    if (message["type"] == "final_transcript") {
      done_.set_value(Clock::now());
    }
  }
  std::future<Clock::time_point> arrival() { return done_.get_future(); }

 private:
  std::promise<Clock::time_point> done_;
};

void BM_LastChunkToFinalTranscript(benchmark::State& state) {
  const testing::TempProfile profile;
  runtime::TaskPool tasks(2, 2);
  runtime::AppState app;
  auto host = std::make_shared<testing::FakeAudioHost>(
      std::vector<testing::FakeDevice>{{"Mikro", {16'000, 1}}}, 0);
  app::provide_domain_services(
      app, {.platform = {.voice = {.audio = host,
                                   .transcriber_loader = platform::whisper_transcriber_loader()}}});
  app.tasks = &tasks;
  app.data_dir = profile.root();
  std::filesystem::create_directories(profile.root() / "models");
  testing::write_small_whisper_model(profile.root() / "models" / "ggml-small.bin");
  const std::vector<float> speech = german_speech(3.0);
  double latency_ms = 0;
  for (auto _ : state) {
    auto watch = std::make_shared<FinalWatch>();
    auto arrival = watch->arrival();
    auto turn = std::async(std::launch::async, [&] {
      return voice::run_listening_turn(
          app, {std::nullopt, 0.3F, std::nullopt, false, voice::VoiceEventSink::to_channel(watch)});
    });
    host->wait_until_streaming();
    auto next = Clock::now();
    for (std::size_t at = 0; at < speech.size(); at += 160) {
      host->feed({speech.begin() + static_cast<long>(at),
                  speech.begin() + static_cast<long>(std::min(at + 160, speech.size()))});
      next += std::chrono::milliseconds(10);
      std::this_thread::sleep_until(next);
    }
    const auto last_chunk = Clock::now();
    voice::end_listening(voice::voice_runtime(app), true);
    latency_ms += std::chrono::duration<double, std::milli>(arrival.get() - last_chunk).count();
    turn.get();
    host->wait_until_closed();
  }
  state.counters["latency_ms"] = benchmark::Counter(latency_ms, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LastChunkToFinalTranscript)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
