// The libpulse audio host against a private PulseAudio: the devices by description without the
// loudspeaker's monitor, the defaults, and a recording stream in 10 ms chunks.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/linux/pulse_audio_host.hpp"
#include "support/sound_server_test.hpp"

namespace mirevast::platform {
namespace {

using namespace std::chrono_literals;

// Runs the host against the fixture's sound server, first for device lists, defaults and format,
// then for a recording in which speech is played into the microphone while a callback collects
// sizes and the peak. The last test uses an address without a server and needs no fixture. Answers
// are checked in two steps where a default device is asked for: the call must succeed, and a
// device must be there.
class PulseAudioHostTest : public testing::SoundServerTest {};

std::vector<std::string> names(const std::vector<AudioDevice>& devices) {
  std::vector<std::string> out;
  for (const AudioDevice& device : devices) {
    out.push_back(device.name);
  }
  return out;
}

TEST_F(PulseAudioHostTest, ListsDevicesByDescription) {
  PulseAudioHost host("Mirevast", sound().address());
  auto inputs = host.input_devices();
  ASSERT_TRUE(inputs) << describe(inputs.error());
  EXPECT_EQ(names(*inputs), std::vector<std::string>{"TestMikrofon"});
  auto outputs = host.output_devices();
  ASSERT_TRUE(outputs) << describe(outputs.error());
  EXPECT_EQ(names(*outputs), std::vector<std::string>{"TestLautsprecher"});
  auto input = host.default_input_device();
  ASSERT_TRUE(input && *input);
  EXPECT_EQ((**input).name, "TestMikrofon");
  auto output = host.default_output_device();
  ASSERT_TRUE(output && *output);
  EXPECT_EQ((**output).name, "TestLautsprecher");
  auto format = host.default_input_format(**input);
  ASSERT_TRUE(format) << describe(format.error());
  EXPECT_EQ(*format, (StreamFormat{48'000, 2}));
}

TEST_F(PulseAudioHostTest, RecordsInSmallChunks) {
  PulseAudioHost host("Mirevast", sound().address());
  auto microphone = host.default_input_device();
  ASSERT_TRUE(microphone && *microphone);
  // The callback holds references to these three locals. They are declared before the stream so
  // that they outlive it, also when a failed assertion leaves the test early.
  std::mutex mutex;
  std::vector<std::size_t> chunk_sizes;
  float loudest = 0;
  auto stream = host.open_input(**microphone, {48'000, 2},
                                {[&](std::span<const float> chunk) {
                                   const std::lock_guard lock(mutex);
                                   chunk_sizes.push_back(chunk.size());
                                   for (float sample : chunk) {
                                     loudest = std::max(loudest, std::abs(sample));
                                   }
                                 },
                                 [](std::string_view) {}});
  ASSERT_TRUE(stream) << describe(stream.error());
  ASSERT_TRUE((*stream)->start());
  sound().speak(testing::spoken_german("Hallo", 0.1, 0.2));
  std::this_thread::sleep_for(200ms);
  stream->reset();  // no callback runs after this

  const std::lock_guard lock(mutex);
  ASSERT_FALSE(chunk_sizes.empty());
  std::size_t total = 0;
  for (std::size_t size : chunk_sizes) {
    // Sizes count samples, not frames: at 48 kHz stereo, 100 ms are 4800 frames or 9600 samples.
    EXPECT_EQ(size % 2, 0u) << "whole stereo frames";
    EXPECT_LE(size, 2u * 4800) << "a chunk of more than 100 ms";
    total += size;
  }
  // Half a second is 24,000 frames, so the total must exceed 48,000 samples.
  EXPECT_GT(total, 2u * 48'000 / 2) << "at least half a second came through";
  EXPECT_GT(loudest, 0.1F) << "the speech is in it, as floats";
}

TEST(PulseAudioHost, AnUnreachableServerIsNoAudioService) {
  // Building the host reports nothing; the failure appears in the result of each call that needs
  // the server, for lists and defaults alike.
  PulseAudioHost host("Mirevast", "unix:/nonexistent/mirevast/native");
  auto inputs = host.input_devices();
  ASSERT_FALSE(inputs);
  EXPECT_EQ(inputs.error().kind, VoiceError::Kind::no_audio_service) << describe(inputs.error());
  EXPECT_EQ(inputs.error().detail, "") << "the user's words are chosen by the voice system";
  EXPECT_FALSE(inputs.error().reason.empty()) << "the server's own, for the log";
  auto output = host.default_output_device();
  ASSERT_FALSE(output);
  EXPECT_EQ(output.error().kind, VoiceError::Kind::no_audio_service);
}

}  // namespace
}  // namespace mirevast::platform
