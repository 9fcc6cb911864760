// The microphone test of the settings page: live levels until the page ends it, the same
// refusal as a listening turn, and no dialog state.

#include <gtest/gtest.h>

#include "support/voice_harness.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;

class MicrophoneCheck : public VoiceTest {
 protected:
  // Returns once the stream runs and the channel has said listening, so sound fed afterwards meets
  // an open microphone. The future stays pending until a test ends the command. A start that is
  // meant to fail calls start directly, since there would be no stream to wait for.
  std::future<commands::Outcome> begin(Json args, const std::string& channel = "test") {
    auto test = start("start_microphone_test", std::move(args), channel);
    EXPECT_TRUE(host->wait_until_streaming());
    EXPECT_TRUE(channels.at(channel)->wait_for("listening"));
    return test;
  }

  void feed_levels(std::size_t count, float value) { feed(count, constant_chunk(480, 2, value)); }

  // Takes the result out of the future, so it works once per command. A refusal comes back as its
  // error value, which lets success (null) and failure be compared in the same way.
  static Json answer(std::future<commands::Outcome>& test) {
    EXPECT_EQ(test.wait_for(10s), std::future_status::ready);
    const commands::Outcome outcome = test.get();
    return outcome ? *outcome : outcome.error().value;
  }
};

TEST_F(MicrophoneCheck, LevelsFlowUntilTheTestIsCancelled) {
  auto test = begin({{"deviceName", "Stereo"}});
  feed_levels(3, 0.0F);
  feed_levels(6, 0.5F);
  // One level arrives per chunk. The three silent chunks give 0 and a constant 0.5 already reads
  // as 1, so levels are scaled and are not the raw sample values.
  EXPECT_EQ(channels["test"]->levels(), (std::vector<float>{0, 0, 0, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(test.wait_for(100ms), std::future_status::timeout);

  // Nobody else gets the microphone meanwhile.
  auto turn = start("start_listening", {{"sensitivity", 0.3}}, "turn");
  EXPECT_EQ(answer(turn), (Json{{"message", "Es wird bereits zugehört."}}));
  // The refusal is in the answer alone; the second channel hears no error message.
  EXPECT_TRUE(channels["turn"]->lines().empty());

  EXPECT_EQ(harness.text("cancel_listening"), "null");
  EXPECT_EQ(answer(test), Json(nullptr));
  EXPECT_TRUE(host->wait_until_closed());
  EXPECT_EQ(channels["test"]->lines().front(), R"({"type":"listening"})");
  EXPECT_TRUE(events->events().empty()) << "the test requests no dialog state";
  EXPECT_TRUE(transcriber->calls().empty());
}

TEST_F(MicrophoneCheck, StopListeningEndsItTooAndTheDefaultIsTested) {
  auto test = begin({{"deviceName", nullptr}});
  EXPECT_EQ(host->opened()->name, "Mikro");
  EXPECT_EQ(harness.text("stop_listening"), "null");
  EXPECT_EQ(answer(test), Json(nullptr));
  EXPECT_EQ(harness.text("cancel_listening"), "null") << "the slot is empty again";
}

TEST_F(MicrophoneCheck, AnErrorWhileRunningEndsTheLevelsButNotTheTest) {
  auto test = begin({});
  feed_levels(1, 0.1F);
  host->fail("Die Aufnahme ist abgebrochen: Entity killed");
  // Sound after the failure must not become a level, which is why one level is counted below
  // although two chunks were fed.
  host->feed(constant_chunk(480, 2, 0.1F));
  EXPECT_EQ(test.wait_for(200ms), std::future_status::timeout);
  EXPECT_EQ(
      channels["test"]->without_levels(),
      (std::vector<std::string>{
          R"({"type":"listening"})",
          R"({"type":"error","kind":"audio_device","message":"Die Aufnahme ist abgebrochen: Entity killed"})"}));
  EXPECT_EQ(channels["test"]->levels().size(), 1u);
  // The error has left the command running, so it takes a cancel to finish the future.
  harness.text("cancel_listening");
  EXPECT_EQ(answer(test), Json(nullptr));
}

TEST_F(MicrophoneCheck, AMicrophoneThatCannotBeOpenedIsReported) {
  auto test = start("start_microphone_test", {{"deviceName", "Nope"}}, "test");
  const std::string text = "Mikrofon \"Nope\" wurde nicht gefunden";
  EXPECT_EQ(answer(test), (Json{{"message", text}}));
  EXPECT_EQ(channels["test"]->lines(),
            (std::vector<std::string>{
                Json{{"type", "error"}, {"kind", "no_microphone"}, {"message", text}}.dump()}));
  // A stop after the failed start answers null as well, with nothing left running to end.
  EXPECT_EQ(harness.text("stop_listening"), "null");
}

}  // namespace
}  // namespace mirevast::testing
