// Starting and stopping a capture on a scripted audio host: which device it opens, the text of
// each way it can fail to start, and what a running capture reports.

#include <gtest/gtest.h>

#include "domains/voice/capture/capture.hpp"
#include "support/fake_audio_host.hpp"

namespace mirevast::voice {
namespace {

using testing::FakeAudioHost;
using testing::FakeFailures;

std::vector<testing::FakeDevice> two_microphones() {
  return {{"Headset", {48'000, 2}}, {"Webcam", {16'000, 1}}};
}

std::expected<CaptureHandle, VoiceError> start_on(std::shared_ptr<FakeAudioHost> host,
                                                  std::optional<std::string> name) {
  auto queue = make_message_queue<CaptureEvent>();
  return start_capture(std::move(host), name, 0.3F, queue.first);
}

TEST(Capture, ChoosesTheDefaultOrTheExactName) {
  const struct {
    std::optional<std::string> name;
    std::optional<std::size_t> default_input;
    std::string opened;  // device id, or the failure's text
  } cases[] = {
      {std::nullopt, 1, "i1"},
      {"Headset", 1, "i0"},
      {std::nullopt, std::nullopt, "Kein Mikrofon gefunden"},
      {"headset", 0, "Mikrofon \"headset\" wurde nicht gefunden"},
      {"Nope", 0, "Mikrofon \"Nope\" wurde nicht gefunden"},
  };
  for (const auto& c : cases) {
    auto host = std::make_shared<FakeAudioHost>(two_microphones(), c.default_input);
    auto capture = start_on(host, c.name);
    EXPECT_EQ(capture ? host->opened()->id : user_text(capture.error()), c.opened) << c.opened;
  }
}

TEST(Capture, EachFailedStepGivesTheAudioLayersText) {
  using Kind = VoiceError::Kind;
  const struct {
    FakeFailures failures;
    Kind kind;
    std::string text;
  } cases[] = {
      {{.listing = "Keine Verbindung zum Audiodienst: Connection refused"},
       Kind::audio_device,
       "Keine Verbindung zum Audiodienst: Connection refused"},
      {{.format = "kein Format"}, Kind::audio_device, "kein Format"},
      {{.open = "nicht zu öffnen"}, Kind::audio_device, "nicht zu öffnen"},
      {{.start = "nicht zu starten"}, Kind::audio_device, "nicht zu starten"},
      {{.open_throws = true}, Kind::capture_lost, "Audio-Thread ist unerwartet beendet worden"},
  };
  for (const auto& c : cases) {
    auto host = std::make_shared<FakeAudioHost>(two_microphones(), 0, c.failures);
    auto capture = start_on(host, "Headset");
    ASSERT_FALSE(capture) << c.text;
    EXPECT_EQ(capture.error().kind, c.kind) << c.text;
    EXPECT_EQ(user_text(capture.error()), c.text);
    EXPECT_TRUE(host->wait_until_closed()) << "a stream outlived its failed start: " << c.text;
  }
}

TEST(Capture, ReportsWhileRunningAndClosesItsQueueWhenStopped) {
  auto host = std::make_shared<FakeAudioHost>(two_microphones(), 0);
  auto [sender, events] = make_message_queue<CaptureEvent>();
  auto capture = start_capture(host, "Headset", 0.3F, std::move(sender));
  ASSERT_TRUE(capture) << user_text(capture.error());
  ASSERT_TRUE(host->wait_until_streaming());

  host->feed(testing::constant_chunk(480, 2, 0.5F));  // 10 ms at 48 kHz stereo
  host->fail("Die Aufnahme ist abgebrochen: Entity killed");
  host->feed(testing::constant_chunk(480, 2, 0.5F));  // the stream goes on after an error
  EXPECT_EQ(capture->take_samples().size(), 2u * 160);
  EXPECT_TRUE(capture->take_samples().empty());
  capture->stop();
  EXPECT_FALSE(host->feed(testing::constant_chunk(480, 2, 0.5F)));

  std::vector<std::size_t> kinds;
  while (auto event = events.receive()) {  // ends: the capture has no sender left
    kinds.push_back(event->index());
  }
  using namespace capture_events;
  // A chunk's level comes after what the chunk started: started, level, error, level.
  EXPECT_EQ(kinds, (std::vector<std::size_t>{1, 0, 3, 0}));
}

}  // namespace
}  // namespace mirevast::voice
