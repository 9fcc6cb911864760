#include "domains/voice/wake/wake_listener.hpp"

#include <memory>
#include <system_error>

#include "domains/voice/speech/speech_model.hpp"
#include "domains/voice/stored_section.hpp"
#include "domains/voice/voice_service.hpp"
#include "domains/voice/voice_settings.hpp"
#include "domains/voice/wake/wake_detection.hpp"
#include "domains/voice/wake/wake_status.hpp"
#include "logging/logging.hpp"
#include "runtime/app_dirs.hpp"
#include "runtime/task_pool.hpp"

namespace mirevast::voice {

namespace {

constexpr std::string_view kNoWakeHelper =
    "Auf diesem System gibt es keinen Wake-Word-Hilfsprozess.";

// The start's claim: its ticket, and the count of stops it must not miss.
struct StartClaim {
  std::uint64_t ticket;
  std::uint64_t stops;
};

// How a started helper ended, once it has: what the listener is to show for it. Guarded by
// the runtime's lock; the start that is still waiting for its handshake reads it too.
struct HelperEnding {
  std::optional<WakeStatus> failed;
};

std::optional<StartClaim> claim_start(runtime::AppState& state) {
  VoiceRuntime& voice = voice_runtime(state);
  std::optional<StartClaim> claim;
  {
    const std::lock_guard lock(voice.mutex);
    if (voice.wake_listener) {
      return std::nullopt;
    }
    voice.wake_status = WakeStatus{WakeState::starting};
    claim = StartClaim{++voice.last_wake_ticket, voice.wake_stops};
  }
  announce_wake_status(state);
  return claim;
}

// Why this start gave no listener, unless a stop came meanwhile or another start's helper
// listens: neither is to be painted over. The lock is held.
bool record_failed_start(VoiceRuntime& voice, const StartClaim& claim, WakeStatus failed) {
  if (voice.wake_listener || voice.wake_stops != claim.stops) {
    return false;
  }
  voice.wake_status = std::move(failed);
  return true;
}

void report_failed_start(runtime::AppState& state, const StartClaim& claim, WakeStatus failed) {
  VoiceRuntime& voice = voice_runtime(state);
  bool recorded = false;
  {
    const std::lock_guard lock(voice.mutex);
    recorded = record_failed_start(voice, claim, std::move(failed));
  }
  if (recorded) {
    announce_wake_status(state);
  }
}

// A helper whose output ended while it was still the listener has died: without this its slot
// would stay taken, no detection would come and no start would replace it.
void clear_dead_listener(runtime::AppState& state, std::uint64_t ticket, HelperEnding& ending,
                         WakeStatus failed) {
  VoiceRuntime& voice = voice_runtime(state);
  std::shared_ptr<platform::WakeHelper> dead;
  {
    const std::lock_guard lock(voice.mutex);
    ending.failed = failed;
    if (voice.wake_listener && voice.wake_listener->ticket == ticket) {
      dead = std::move(voice.wake_listener->helper);
      voice.wake_listener.reset();
      voice.wake_status = std::move(failed);
    }
  }
  if (dead) {
    logging::warn(kWakeTarget,
                  "wake helper ended by itself; the wake word is not heard until "
                  "the listener is started again");
    announce_wake_status(state);
  }
}

platform::WakeCallbacks callbacks_for(runtime::AppState& state, std::uint64_t ticket,
                                      const std::shared_ptr<HelperEnding>& ending,
                                      const std::optional<std::string>& device) {
  platform::WakeCallbacks callbacks;
  callbacks.on_wake = [&state](const std::string& keyword) {
    if (state.tasks != nullptr) {
      state.tasks->spawn([&state, keyword] { handle_wake_detection(state, keyword); });
    }
  };
  callbacks.on_ended = [&state, ticket, ending,
                        device](std::optional<platform::VoiceError> last_problem) {
    clear_dead_listener(state, ticket, *ending,
                        last_problem ? failed_wake_status(*last_problem, device)
                                     : WakeStatus{WakeState::failed, "ended"});
  };
  return callbacks;
}

// The helper becomes the listener unless it died already or a stop came while it started; the
// helper it replaces (another start's) and a helper not kept end outside the lock.
void keep_listener(runtime::AppState& state, const StartClaim& claim,
                   std::shared_ptr<platform::WakeHelper> helper, const HelperEnding& ending) {
  VoiceRuntime& voice = voice_runtime(state);
  std::optional<WakeListener> released;
  bool changed = false;
  {
    const std::lock_guard lock(voice.mutex);
    if (ending.failed) {
      released = WakeListener{claim.ticket, std::move(helper)};
      changed = record_failed_start(voice, claim, *ending.failed);
    } else if (voice.wake_stops != claim.stops) {
      released = WakeListener{claim.ticket, std::move(helper)};
    } else {
      released = std::exchange(voice.wake_listener, WakeListener{claim.ticket, std::move(helper)});
      voice.wake_status = WakeStatus{WakeState::listening};
      changed = true;
    }
  }
  if (changed) {
    announce_wake_status(state);
  }
}

}  // namespace

std::expected<std::filesystem::path, VoiceError> wake_model_dir(const runtime::AppState& state) {
  if (state.data_dir.empty()) {
    return std::unexpected(VoiceError{VoiceError::Kind::data_folder_unknown});
  }
  return state.data_dir / runtime::kModelsFolder / "wake";
}

void spawn_wake_word_task(runtime::AppState& state) {
  if (state.tasks != nullptr) {
    state.tasks->spawn([&state] { start_wake_listener(state); });
  }
}

void start_wake_listener(runtime::AppState& state) {
  const auto settings = load_stored(state, load_wake_word_settings);
  if (!settings || !settings->enabled) {
    return;
  }
  const auto claim = claim_start(state);
  if (!claim) {
    return;  // running already
  }
  const auto dir = wake_model_dir(state);
  if (!dir) {
    logging::error(kWakeTarget, "wake word: " + describe(dir.error()));
    report_failed_start(state, *claim, {WakeState::failed, "helper", user_text(dir.error())});
    return;
  }
  const auto keywords = *dir / "keywords.txt";
  if (!something_at(*dir / "encoder.onnx") || !something_at(keywords)) {
    logging::info(kWakeTarget, "wake word was enabled but no model exists at " + dir->string() +
                                   " — disabling the stored setting");
    // Reported once the switch is off, so that a page reading it on the news finds it off.
    auto disable = [&state, claim = *claim,
                    failed = WakeStatus{WakeState::failed, "model_missing", dir->string()}] {
      disable_stored_wake_word(state);
      report_failed_start(state, claim, failed);
    };
    if (state.tasks != nullptr) {
      state.tasks->spawn(std::move(disable));
    } else {
      disable();
    }
    return;
  }
  if (!voice_platform(state).wake_launcher) {
    logging::error(kWakeTarget,
                   "wake helper failed to start: this platform has no wake-word helper");
    report_failed_start(state, *claim, {WakeState::failed, "helper", std::string(kNoWakeHelper)});
    return;
  }
  auto ending = std::make_shared<HelperEnding>();
  auto helper = voice_platform(state).wake_launcher(
      *dir, keywords, settings->input_device,
      callbacks_for(state, claim->ticket, ending, settings->input_device));
  if (!helper) {
    logging::error(kWakeTarget, "wake helper failed to start: " + helper.error().detail);
    report_failed_start(state, *claim, failed_wake_status(helper.error(), settings->input_device));
    return;
  }
  keep_listener(state, *claim, std::move(*helper), *ending);
}

void stop_wake_listener(runtime::AppState& state) {
  std::optional<WakeListener> released;
  bool changed = false;
  {
    VoiceRuntime& voice = voice_runtime(state);
    const std::lock_guard lock(voice.mutex);
    ++voice.wake_stops;
    released = std::exchange(voice.wake_listener, std::nullopt);
    changed = voice.wake_status.state != WakeState::off;
    voice.wake_status = WakeStatus{};
  }
  if (changed) {
    announce_wake_status(state);
  }
}

bool wake_listener_running(VoiceRuntime& voice) {
  const std::lock_guard lock(voice.mutex);
  return voice.wake_listener.has_value();
}

void send_wake_command(VoiceRuntime& voice, platform::WakeCommand command) {
  std::shared_ptr<platform::WakeHelper> helper;
  {
    const std::lock_guard lock(voice.mutex);
    if (voice.wake_listener) {
      helper = voice.wake_listener->helper;
    }
  }
  if (helper) {
    helper->send(command);
  }
}

void disable_stored_wake_word(runtime::AppState& state) {
  auto settings = load_stored(state, load_wake_word_settings);
  if (!settings || !settings->enabled) {
    return;
  }
  settings->enabled = false;
  (void)store_section(state, store_wake_word_settings, *settings);
}

}  // namespace mirevast::voice
