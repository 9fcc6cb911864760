#pragma once
// The wake-word listener's life: started from the stored settings when they say the wake word
// is on and its model lies in the data folder's "models/wake"; kept in the voice runtime's
// slot until it is stopped or its helper dies. A missing model switches the stored setting off
// instead, so the next start does not look again. Each step sets the wake status
// (wake_status.hpp): what the pages say about the wake word follows the helper, not the
// stored switch.

#include <expected>
#include <filesystem>
#include <string>

#include "domains/voice/voice_error.hpp"
#include "domains/voice/voice_runtime.hpp"
#include "platform/wake_protocol.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::voice {

inline constexpr std::string_view kWakeTarget = "mirevast::voice::wake";

// The data folder's "models/wake"; data_folder_unknown when there is no data folder.
std::expected<std::filesystem::path, VoiceError> wake_model_dir(const runtime::AppState& state);

// Runs the start as a task of its own and returns at once; with a listener running already the
// task finds it and ends.
void spawn_wake_word_task(runtime::AppState& state);

// The start itself, blocking until the helper's handshake has an outcome.
void start_wake_listener(runtime::AppState& state);

// Empties the slot; the helper ends once its last holder lets go.
void stop_wake_listener(runtime::AppState& state);

bool wake_listener_running(VoiceRuntime& voice);

// Sends the command to the running helper, if any; whether it could be written is not known.
void send_wake_command(VoiceRuntime& voice, platform::WakeCommand command);

// Stores the wake word as off, all else as stored; nothing when it cannot be read or is off.
void disable_stored_wake_word(runtime::AppState& state);

}  // namespace mirevast::voice
