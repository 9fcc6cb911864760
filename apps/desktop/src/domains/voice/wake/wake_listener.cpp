#include "domains/voice/wake/wake_listener.hpp"

#include <atomic>
#include <memory>
#include <system_error>

#include "domains/voice/speech/speech_model.hpp"
#include "domains/voice/stored_section.hpp"
#include "domains/voice/voice_service.hpp"
#include "domains/voice/voice_settings.hpp"
#include "domains/voice/wake/wake_detection.hpp"
#include "logging/logging.hpp"
#include "runtime/app_dirs.hpp"
#include "runtime/task_pool.hpp"

namespace mirevast::voice {

namespace {

// The start's claim: its ticket, and the count of stops it must not miss.
struct StartClaim {
  std::uint64_t ticket;
  std::uint64_t stops;
};

std::optional<StartClaim> claim_start(VoiceRuntime& voice) {
  const std::lock_guard lock(voice.mutex);
  if (voice.wake_listener) {
    return std::nullopt;
  }
  return StartClaim{++voice.last_wake_ticket, voice.wake_stops};
}

// A helper whose output ended while it was still the listener has died: without this its slot
// would stay taken, no detection would come and no start would replace it.
void clear_dead_listener(VoiceRuntime& voice, std::uint64_t ticket, std::atomic<bool>& ended) {
  std::shared_ptr<platform::WakeHelper> dead;
  {
    const std::lock_guard lock(voice.mutex);
    ended = true;
    if (voice.wake_listener && voice.wake_listener->ticket == ticket) {
      dead = std::move(voice.wake_listener->helper);
      voice.wake_listener.reset();
    }
  }
  if (dead) {
    logging::warn(kWakeTarget,
                  "wake helper ended by itself; the wake word is not heard until "
                  "the listener is started again");
  }
}

platform::WakeCallbacks callbacks_for(runtime::AppState& state, std::uint64_t ticket,
                                      const std::shared_ptr<std::atomic<bool>>& ended) {
  platform::WakeCallbacks callbacks;
  callbacks.on_wake = [&state](const std::string& keyword) {
    if (state.tasks != nullptr) {
      state.tasks->spawn([&state, keyword] { handle_wake_detection(state, keyword); });
    }
  };
  callbacks.on_ended = [&voice = voice_runtime(state), ticket, ended] {
    clear_dead_listener(voice, ticket, *ended);
  };
  return callbacks;
}

// The helper becomes the listener unless it died already or a stop came while it started; the
// helper it replaces (another start's) and a helper not kept end outside the lock.
void keep_listener(VoiceRuntime& voice, const StartClaim& claim,
                   std::shared_ptr<platform::WakeHelper> helper, const std::atomic<bool>& ended) {
  std::optional<WakeListener> released;
  {
    const std::lock_guard lock(voice.mutex);
    if (ended || voice.wake_stops != claim.stops) {
      released = WakeListener{claim.ticket, std::move(helper)};
    } else {
      released = std::exchange(voice.wake_listener, WakeListener{claim.ticket, std::move(helper)});
    }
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
  const auto claim = claim_start(voice_runtime(state));
  if (!claim) {
    return;  // running already
  }
  const auto dir = wake_model_dir(state);
  if (!dir) {
    logging::error(kWakeTarget, "wake word: " + describe(dir.error()));
    return;
  }
  const auto keywords = *dir / "keywords.txt";
  if (!something_at(*dir / "encoder.onnx") || !something_at(keywords)) {
    logging::info(kWakeTarget, "wake word was enabled but no model exists at " + dir->string() +
                                   " — disabling the stored setting");
    if (state.tasks != nullptr) {
      state.tasks->spawn([&state] { disable_stored_wake_word(state); });
    } else {
      disable_stored_wake_word(state);
    }
    return;
  }
  if (!voice_platform(state).wake_launcher) {
    logging::error(kWakeTarget,
                   "wake helper failed to start: this platform has no wake-word helper");
    return;
  }
  auto ended = std::make_shared<std::atomic<bool>>(false);
  auto helper = voice_platform(state).wake_launcher(*dir, keywords, settings->input_device,
                                                    callbacks_for(state, claim->ticket, ended));
  if (!helper) {
    logging::error(kWakeTarget, "wake helper failed to start: " + helper.error().detail);
    return;
  }
  keep_listener(voice_runtime(state), *claim, std::move(*helper), *ended);
}

void stop_wake_listener(runtime::AppState& state) {
  std::optional<WakeListener> released;
  {
    VoiceRuntime& voice = voice_runtime(state);
    const std::lock_guard lock(voice.mutex);
    ++voice.wake_stops;
    released = std::exchange(voice.wake_listener, std::nullopt);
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
