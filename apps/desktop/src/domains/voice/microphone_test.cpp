#include "domains/voice/microphone_test.hpp"

#include <future>
#include <memory>

#include "base/try.hpp"
#include "domains/voice/capture/capture.hpp"
#include "domains/voice/capture/capture_failure.hpp"
#include "domains/voice/microphone_slot.hpp"
#include "domains/voice/voice_service.hpp"
#include "runtime/task_pool.hpp"

namespace mirevast::voice {

namespace {

// Only the speech detection uses it, and the test ignores speech.
constexpr float kTestSensitivity = 0.3F;

// Levels to the page until the capture ends or fails.
void forward_capture_events(QueueReceiver<CaptureEvent> events, const VoiceEventSink& sink) {
  while (auto event = events.receive()) {
    if (const auto* level = std::get_if<capture_events::Level>(&*event)) {
      sink.send(voice_events::Level{level->value});
    } else if (const auto* error = std::get_if<capture_events::Error>(&*event)) {
      sink.send(voice_events::Error{"audio_device", error->text});
      return;
    }
  }
}

}  // namespace

std::expected<void, VoiceError> run_microphone_test(runtime::AppState& state,
                                                    const std::optional<std::string>& device,
                                                    const VoiceEventSink& sink) {
  // Any answer of the stop handle, or its release, ends the test.
  auto stop = std::make_shared<std::promise<void>>();
  std::future<void> stopped = stop->get_future();
  MIREVAST_TRY(
      MicrophoneReservation reservation,
      reserve_microphone(voice_runtime(state), [stop](std::optional<bool>) { stop->set_value(); }));

  auto [sender, receiver] = make_message_queue<CaptureEvent>();
  auto capture =
      start_capture(voice_platform(state).audio, device, kTestSensitivity, std::move(sender));
  if (!capture) {
    sink.send(
        voice_events::Error{capture_failure_kind(capture.error()), user_text(capture.error())});
    return std::unexpected(capture.error());
  }
  sink.send(voice_events::Listening{});

  auto forwarded = std::make_shared<std::promise<void>>();
  std::future<void> forwarder_done = forwarded->get_future();
  auto events = std::make_shared<QueueReceiver<CaptureEvent>>(std::move(receiver));
  state.tasks->spawn_blocking([forwarded, events, sink] {
    forward_capture_events(std::move(*events), sink);
    forwarded->set_value();
  });

  stopped.wait();
  capture->stop();
  forwarder_done.wait();  // a pool that dropped the forwarder unrun breaks the promise: no wait
  reservation.release();
  return {};
}

}  // namespace mirevast::voice
