#include "domains/voice/voice_commands.hpp"

#include "base/try.hpp"
#include "commands/args.hpp"
#include "domains/voice/audio_device_commands.hpp"
#include "domains/voice/blocking_work.hpp"
#include "domains/voice/follow_up_listening.hpp"
#include "domains/voice/listening_turn.hpp"
#include "domains/voice/microphone_slot.hpp"
#include "domains/voice/microphone_test.hpp"
#include "domains/voice/speech/speech_model.hpp"
#include "domains/voice/speech_commands.hpp"
#include "domains/voice/state_machine.hpp"
#include "domains/voice/voice_catalogue_commands.hpp"
#include "domains/voice/voice_error_commands.hpp"
#include "domains/voice/voice_service.hpp"
#include "domains/voice/wake/wake_status.hpp"
#include "logging/logging.hpp"

namespace mirevast::voice {

namespace {

constexpr auto kVoice = commands::Subsystem::voice;
constexpr auto kCore = commands::Subsystem::core;
// The check did not run: the program is on its way out.
constexpr std::string_view kUnchecked = "Das Sprachmodell ließ sich gerade nicht prüfen.";

// The front end's live-voice mode talks to the voice service itself; its stages reach the log
// through here.
commands::Outcome log_voice_diagnostic(commands::Call& call) {
  MIREVAST_TRY(auto stage, commands::required_text(call, "stage"));
  MIREVAST_TRY(auto detail, commands::required_text(call, "detail"));
  logging::info("mirevast::voice::voice_commands", "live voice",
                {{"stage", std::move(stage)}, {"detail", std::move(detail)}});
  return Json(nullptr);
}

// Push-to-talk: the turn runs until stop_listening or cancel_listening; the transcript reaches
// the page only as the channel's "final_transcript".
commands::Outcome start_listening(commands::Call& call) {
  ListeningTurn turn;
  MIREVAST_TRY(turn.device_name, commands::optional_text(call, "deviceName"));
  MIREVAST_TRY(turn.sensitivity, commands::required_float(call, "sensitivity"));
  MIREVAST_TRY(auto channel, commands::required_channel(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  turn.sink = VoiceEventSink::to_channel(std::move(channel));
  MIREVAST_TRY(run_listening_turn(*state, std::move(turn)));
  return Json(nullptr);
}

// Resolves with null whatever happened: the events and the dialog state tell the page.
commands::Outcome start_follow_up_listening_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  start_follow_up_listening(*state);
  return Json(nullptr);
}

commands::Outcome start_microphone_test(commands::Call& call) {
  MIREVAST_TRY(const auto device, commands::optional_text(call, "deviceName"));
  MIREVAST_TRY(auto channel, commands::required_channel(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(run_microphone_test(*state, device, VoiceEventSink::to_channel(std::move(channel))));
  return Json(nullptr);
}

commands::Outcome stop_listening(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  end_listening(voice_runtime(*state), true);
  return Json(nullptr);
}

// A turn that is stopped ends in its own resting state; a listening state nobody holds the
// microphone for any more (a follow-up that failed before it listened) is put to rest here.
commands::Outcome cancel_listening(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  if (!end_listening(voice_runtime(*state), false)) {
    rest_after_listening(*state);
  }
  return Json(nullptr);
}

commands::Outcome get_voice_dialog_state(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  return Json(voice_state_name(current_voice_state(dialog_state_cell(*state))));
}

commands::Outcome get_wake_word_status(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  return wake_status_json(current_wake_status(voice_runtime(*state)));
}

// Both load the model on the blocking pool when its file is new or changed.
commands::Outcome local_stt_model_available_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  return Json(wait_on_blocking_pool(
      *state, [state] { return local_stt_model_available(*state); },
      [](const std::string&) { return false; }));
}

// {"path", "state": "missing" | "unloadable" | "ready", "detail"}: the settings name the file.
commands::Outcome speech_model_status(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const std::filesystem::path path, speech_model_path(*state));
  using Checked = std::expected<SpeechModelCheck, VoiceError>;
  const Checked check = wait_on_blocking_pool(
      *state, [state] { return check_speech_model(*state); },
      [&path](const std::string&) -> Checked {
        return SpeechModelCheck{path, SpeechModelState::unloadable, std::string(kUnchecked)};
      });
  MIREVAST_TRY(const SpeechModelCheck checked, check);
  static constexpr std::string_view kStates[] = {"missing", "unloadable", "ready"};
  return Json{{"path", checked.path.string()},
              {"state", kStates[static_cast<std::size_t>(checked.state)]},
              {"detail", checked.detail}};
}

}  // namespace

void register_voice_commands(commands::CommandRegistry& registry) {
  registry.add({"log_voice_diagnostic", commands::Kind::sync, kCore, false, log_voice_diagnostic});
  registry.add({"start_listening", commands::Kind::async, kVoice, true, start_listening});
  registry.add({"start_follow_up_listening", commands::Kind::async, kVoice, false,
                start_follow_up_listening_command});
  registry.add(
      {"start_microphone_test", commands::Kind::async, kVoice, true, start_microphone_test});
  registry.add({"stop_listening", commands::Kind::sync, kCore, false, stop_listening});
  registry.add({"cancel_listening", commands::Kind::sync, kCore, false, cancel_listening});
  registry.add(
      {"get_voice_dialog_state", commands::Kind::sync, kCore, false, get_voice_dialog_state});
  registry.add({"get_wake_word_status", commands::Kind::sync, kCore, false, get_wake_word_status});
  registry.add({"local_stt_model_available", commands::Kind::async_no_data, kCore, false,
                local_stt_model_available_command});
  registry.add(
      {"speech_model_status", commands::Kind::async_no_data, kVoice, false, speech_model_status});
  register_audio_device_commands(registry);
  register_speech_commands(registry);
  register_voice_catalogue_commands(registry);
}

}  // namespace mirevast::voice
