// What the capture makes of each chunk: mono, 16 kHz, the level, and the start and end of speech
// with what stays in the buffer.

#include <gtest/gtest.h>

#include <numeric>

#include "domains/voice/capture/chunk_level.hpp"
#include "domains/voice/capture/chunk_processor.hpp"
#include "domains/voice/capture/linear_resample.hpp"
#include "domains/voice/capture/mono_downmix.hpp"

namespace mirevast::voice {
namespace {

// Sample i is i * step, so a value tells which position it came from.
std::vector<float> ramp(std::size_t count, float step) {
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    samples[i] = static_cast<float>(i) * step;
  }
  return samples;
}

TEST(CaptureSignal, StereoAt48kKeepsEveryThirdMonoSample) {
  // Interleaved stereo: 960 samples are 480 frames, 10 ms at 48 kHz.
  std::vector<float> stereo(960);
  for (std::size_t i = 0; i < stereo.size(); ++i) {
    stereo[i] = static_cast<float>(i % 2 == 0 ? i : 1000 - i) * 1e-4F;
  }
  const std::vector<float> mono = downmix_to_mono(stereo, 2);
  ASSERT_EQ(mono.size(), 480u);
  EXPECT_FLOAT_EQ(mono[7], (stereo[14] + stereo[15]) / 2);
  // 48000 / 16000 = 3, so output i falls exactly on input 3 * i. Nothing is interpolated and the
  // values can be compared exactly.
  const std::vector<float> out = resample_to_16k(mono, 48'000);
  ASSERT_EQ(out.size(), 160u);
  for (std::size_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(out[i], mono[3 * i]) << i;
  }
}

TEST(CaptureSignal, At44kTheLastOutputInterpolatesBetween438And439) {
  const std::vector<float> mono = ramp(441, 0.001F);
  std::vector<float> shaped = mono;
  shaped[439] = 0.9F;  // a step, so that the weight shows
  const std::vector<float> out = resample_to_16k(shaped, 44'100);
  ASSERT_EQ(out.size(), 160u);
  // The step is 44100 / 16000 = 2.75625 and 159 * 2.75625 = 438.24375, hence the weight 0.24375
  // towards sample 439. The comparison is exact, so even an equivalent formula that rounds
  // differently would fail.
  EXPECT_EQ(out[159], (shaped[439] - shaped[438]) * 0.24375F + shaped[438]);
  EXPECT_EQ(out[0], shaped[0]);
}

TEST(CaptureSignal, PassThroughAndShortFrames) {
  const std::vector<float> mono = ramp(160, 0.01F);
  EXPECT_EQ(resample_to_16k(mono, 16'000), mono);
  EXPECT_TRUE(resample_to_16k({}, 48'000).empty());
  // Five samples of two channels: the short last frame is still halved.
  EXPECT_EQ(downmix_to_mono(std::vector<float>{0.25F, 0.75F, 0.5F, 1.0F, 0.5F}, 2),
            (std::vector<float>{0.5F, 0.75F, 0.25F}));
  // A device that reports no channels counts as mono.
  EXPECT_EQ(downmix_to_mono(std::vector<float>{0.1F, 0.2F}, 0), (std::vector<float>{0.1F, 0.2F}));
}

// The thresholds lie on 0.005 + 0.08 * sensitivity with the sensitivity held to 0..1: 0.3 gives
// 0.029, and 2.0 gives the same 0.085 as 1.0.
TEST(CaptureSignal, ThresholdsAndLevels) {
  const struct {
    float sensitivity;
    float threshold;
  } cases[] = {{-1.0F, 0.005F}, {0.3F, 0.029F}, {2.0F, 0.085F}, {0.0F, 0.005F}, {1.0F, 0.085F}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(speech_threshold(c.sensitivity), c.threshold) << c.sensitivity;
  }
  EXPECT_EQ(chunk_rms(std::vector<float>(160, 0.0F)), 0.0F);
  EXPECT_FLOAT_EQ(chunk_rms(std::vector<float>{0.3F, -0.3F, 0.3F, -0.3F}), 0.3F);
  // The level is twelve times the RMS, capped at 1: 0.05 gives 0.6, 1/12 just reaches 1 and 0.5
  // stays there.
  EXPECT_EQ(level_of(1.0F / 12.0F), 1.0F);
  EXPECT_EQ(level_of(0.5F), 1.0F);
  EXPECT_FLOAT_EQ(level_of(0.05F), 0.6F);
}

// A processor on a 16 kHz mono device with the threshold 0.029, and what it reported.
class SpeechGate : public ::testing::Test {
 protected:
  SpeechGate() {
    auto queue = make_message_queue<CaptureEvent>();
    receiver_.emplace(std::move(queue.second));
    processor_.emplace(platform::StreamFormat{16'000, 1}, 0.3F, buffer_, queue.first);
  }

  // One chunk is 160 equal samples, 10 ms at 16 kHz, so its RMS is the size of the value itself.
  void feed(float value, std::size_t chunks = 1) {
    for (std::size_t i = 0; i < chunks; ++i) {
      processor_->process(std::vector<float>(160, value));
    }
  }

  // The events so far, without the levels, which come once per chunk.
  std::vector<std::string> speech_events() {
    std::vector<std::string> names;
    for (;;) {
      // A deadline of now takes what is queued without waiting. The events are used up, so a
      // second call reports only what came after the first.
      auto got = receiver_->receive_until(std::chrono::steady_clock::now());
      if (!got.message) {
        return names;
      }
      if (std::holds_alternative<capture_events::Level>(*got.message)) {
        ++levels_;
      } else {
        names.push_back(std::holds_alternative<capture_events::SpeechStarted>(*got.message)
                            ? "started"
                            : "ended");
      }
    }
  }

  std::shared_ptr<SampleBuffer> buffer_ = std::make_shared<SampleBuffer>();
  std::optional<QueueReceiver<CaptureEvent>> receiver_;
  std::optional<ChunkProcessor> processor_;
  std::size_t levels_ = 0;
};

// On either side of the threshold 0.029: 0.01 counts as quiet, 0.2 as speech.
constexpr float kQuiet = 0.01F;
constexpr float kLoud = 0.2F;

TEST_F(SpeechGate, SilenceOnlyKeepsEveryChunk) {
  feed(kQuiet, 20);
  EXPECT_TRUE(speech_events().empty());
  // levels_ is filled by speech_events(), so it has to be read after that call.
  EXPECT_EQ(levels_, 20u);
  EXPECT_EQ(buffer_->take().size(), 20u * 160);
  EXPECT_TRUE(buffer_->take().empty());
  // take() empties the buffer, but the count of samples produced goes on.
  EXPECT_EQ(buffer_->produced(), 20u * 160);
}

TEST_F(SpeechGate, FifteenQuietChunksEndSpeechAndTheFifteenthIsLeftOut) {
  feed(kQuiet, 3);
  feed(kLoud, 4);
  feed(kQuiet, 15);
  EXPECT_EQ(speech_events(), (std::vector<std::string>{"started", "ended"}));
  // 4 loud chunks and 14 quiet ones remain, 18 * 160 = 2880 samples. The fifteenth quiet chunk
  // ends the speech and is not stored.
  EXPECT_EQ(buffer_->copy().size(), (4u + 14) * 160);  // the quiet chunks before speech went
  feed(kQuiet, 2);                                     // quiet after the end collects again
  EXPECT_EQ(buffer_->copy().size(), (4u + 14 + 2) * 160);
}

TEST_F(SpeechGate, FourteenQuietChunksDoNotEndSpeech) {
  feed(kLoud, 2);
  feed(kQuiet, 14);
  // A single loud chunk starts the count of quiet ones again, so 28 quiet chunks in two runs of 14
  // do not end the speech.
  feed(kLoud, 1);
  feed(kQuiet, 14);
  EXPECT_EQ(speech_events(), (std::vector<std::string>{"started"}));
  EXPECT_EQ(buffer_->copy().size(), (2u + 14 + 1 + 14) * 160);
}

TEST_F(SpeechGate, ANewStartOfSpeechDropsWhatCameBefore) {
  feed(kLoud, 5);
  feed(kQuiet, 15);
  feed(kLoud, 2);
  EXPECT_EQ(speech_events(), (std::vector<std::string>{"started", "ended", "started"}));
  // The second start clears the 5 loud and 14 quiet chunks of the first speech, leaving just the 2
  // * 160 = 320 new loud samples.
  EXPECT_EQ(buffer_->copy(), std::vector<float>(2 * 160, kLoud));
}

}  // namespace
}  // namespace mirevast::voice
