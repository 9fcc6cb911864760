// The voice dialog state machine: every one of the 16 × 16 requests against the table, each
// announced once, applied or not.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "app/domain_services.hpp"
#include "domains/voice/state_machine.hpp"
#include "domains/voice/voice_service.hpp"
#include "support/recording_events.hpp"

namespace mirevast::voice {
namespace {

using S = VoiceDialogState;

// The table as the page's documentation gives it, including the two ways back to armed from
// speech_detected and transcribing; disabled and shutting_down come on top (rule 1).
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"disabled", {"initializing"}},
    {"initializing", {"armed", "error"}},
    {"armed", {"wake_detected", "listening", "speaking", "follow_up_listening"}},
    {"wake_detected", {"armed", "acknowledging", "listening"}},
    {"acknowledging", {"listening"}},
    {"listening", {"armed", "speech_detected", "conversation_idle"}},
    {"speech_detected", {"listening", "transcribing", "armed"}},
    {"transcribing", {"processing", "error", "armed"}},
    {"processing", {"armed", "speaking", "error"}},
    {"speaking", {"armed", "barge_in_detected", "follow_up_listening", "conversation_idle"}},
    {"barge_in_detected", {"interrupting"}},
    {"interrupting", {"armed", "listening"}},
    {"follow_up_listening", {"speech_detected", "conversation_idle"}},
    {"conversation_idle", {"armed"}},
    {"error", {"armed"}},
    {"shutting_down", {}},
};

// The cast checks nothing, so the index must stay below kVoiceDialogStateCount, and the sweep
// relies on the states being numbered from 0 without gaps.
S state_at(std::size_t index) {
  return static_cast<S>(index);
}

TEST(VoiceStateMachine, EveryRequestFollowsTheTableAndIsAnnouncedOnce) {
  for (std::size_t from = 0; from < voice::kVoiceDialogStateCount; ++from) {
    for (std::size_t to = 0; to < voice::kVoiceDialogStateCount; ++to) {
      // Each pair gets a fresh state and a fresh recorder, so the one announcement found below can
      // only come from this request.
      runtime::AppState state;
      app::provide_domain_services(state);
      auto events = std::make_shared<testing::RecordingEvents>();
      state.events = events;
      // Set directly and not by a request, which reaches every starting state, even those no
      // single step leads to, and leaves no announcement behind.
      voice::dialog_state_cell(state).value = state_at(from);
      const std::string from_name(voice_state_name(state_at(from)));
      const std::string to_name(voice_state_name(state_at(to)));
      // Every state but shutting_down may go to disabled or shutting_down, so disabled to disabled
      // is applied. All other pairs follow the table, where no row lists its own state: listening
      // to listening is refused. A state without a row makes at() throw, so a new state cannot
      // slip through untested.
      const bool expected =
          (from_name != "shutting_down" && (to_name == "disabled" || to_name == "shutting_down")) ||
          kAllowed.at(from_name).contains(to_name);

      const VoiceStateTransition outcome = request_voice_state(state, state_at(to));

      // A refused request still reports both the state it found and the one that was asked for;
      // only the applied flag differs.
      EXPECT_EQ(outcome, (VoiceStateTransition{expected, state_at(from), state_at(to)}))
          << from_name << " -> " << to_name;
      EXPECT_EQ(current_voice_state(voice::dialog_state_cell(state)),
                expected ? state_at(to) : state_at(from));
      // The target is called "to" when the state changed and "attempted" when it did not.
      // Comparing with a list of one also catches a second announcement.
      const Json announced =
          expected
              ? Json{{"type", "state_changed"}, {"from", from_name}, {"to", to_name}}
              : Json{{"type", "transition_rejected"}, {"from", from_name}, {"attempted", to_name}};
      EXPECT_EQ(events->payloads("voice-dialog-state-changed"),
                std::vector<std::string>{announced.dump()})
          << from_name << " -> " << to_name;
    }
  }
}

// The sweep builds its expected text with the same Json type as the code. Here the text is written
// out, which pins the field names and their order as the page receives them.
TEST(VoiceStateMachine, AnnouncementsReadAsThePageExpects) {
  runtime::AppState state;
  app::provide_domain_services(state);
  auto events = std::make_shared<testing::RecordingEvents>();
  state.events = events;
  voice::dialog_state_cell(state).value = S::armed;
  request_voice_state(state, S::listening);
  // The second request finds the state already there and is refused, so the page hears of it as a
  // rejection.
  request_voice_state(state, S::listening);
  EXPECT_EQ(events->payloads("voice-dialog-state-changed"),
            (std::vector<std::string>{
                R"({"type":"state_changed","from":"armed","to":"listening"})",
                R"({"type":"transition_rejected","from":"listening","attempted":"listening"})"}));
}

TEST(VoiceStateMachine, StartUpStepsAnnounceNothingAndShuttingDownIsFinal) {
  runtime::AppState state;
  app::provide_domain_services(state);
  auto events = std::make_shared<testing::RecordingEvents>();
  state.events = events;
  // transition_voice_state gets only the cell and has no way to reach the events, so it changes
  // the state silently. request_voice_state takes the whole application state and announces.
  EXPECT_TRUE(transition_voice_state(voice::dialog_state_cell(state), S::initializing).applied);
  EXPECT_TRUE(transition_voice_state(voice::dialog_state_cell(state), S::armed).applied);
  EXPECT_TRUE(events->events().empty());
  EXPECT_EQ(voice_state_name(current_voice_state(voice::dialog_state_cell(state))), "armed");

  EXPECT_TRUE(request_voice_state(state, S::shutting_down).applied);
  // The two targets open to every other state are closed here, even shutting_down itself.
  EXPECT_FALSE(request_voice_state(state, S::disabled).applied);
  EXPECT_FALSE(request_voice_state(state, S::shutting_down).applied);
}

}  // namespace
}  // namespace mirevast::voice
