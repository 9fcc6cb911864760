/*
 * Runs one listening turn on the caller's thread, from reserving the microphone to the final
 * transcript. A relay thread moves the capture's events into the same inbox that the stop handle
 * writes to, so Turn::listen waits in one place and its state needs no lock. The loop ends in keep
 * or discard; the slot is then released, the samples taken and the capture stopped before
 * Turn::finish decides what to report. At each step the new dialog state is requested before the
 * matching event goes to the sink.
 */
#include "domains/voice/listening_turn.hpp"

#include <algorithm>
#include <thread>
#include <variant>
#include <vector>

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "domains/voice/blocking_transcription.hpp"
#include "domains/voice/capture/capture.hpp"
#include "domains/voice/capture/capture_failure.hpp"
#include "domains/voice/microphone_slot.hpp"
#include "domains/voice/speech/speech_model.hpp"
#include "domains/voice/state_machine.hpp"
#include "domains/voice/voice_service.hpp"
#include "logging/logging.hpp"

namespace mirevast::voice {

namespace {

constexpr std::string_view kTarget = "mirevast::voice";
constexpr std::string_view kTranscriptionFailed = "Die Spracherkennung ist fehlgeschlagen: ";

using Clock = std::chrono::steady_clock;
using S = VoiceDialogState;

struct StopAnswer {
  std::optional<bool> keep;  // none: the handle was released unanswered
};
// An explicit end marker is needed because run_listening_turn holds an inbox sender of its own
// while it listens, so the end of the capture's queue does not close the inbox.
struct CaptureClosed {};
// Everything the turn waits for, in one queue: the capture's events (through the relay) and
// the answer of its stop handle.
using TurnInput = std::variant<CaptureEvent, StopAnswer, CaptureClosed>;

enum class Ending { keep, discard };

// Hands the capture's events to the turn until the capture has ended.
void relay_capture_events(QueueReceiver<CaptureEvent> capture, const QueueSender<TurnInput>& turn) {
  while (auto event = capture.receive()) {
    // A failed send means the turn's receiver is gone, so there is nobody left to relay to.
    if (!turn.send(std::move(*event))) {
      return;
    }
  }
  turn.send(CaptureClosed{});
}

// Holds references to the caller's state, parameters and capture, which must all outlive it. Call
// listen once, then finish with the ending it gave; finish gets the samples as an argument and
// doesn't touch the capture, which has been stopped by then.
class Turn {
 public:
  Turn(runtime::AppState& state, const ListeningTurn& params,
       std::shared_ptr<platform::Transcriber> transcriber, CaptureHandle& capture)
      : state_(state), params_(params), transcriber_(std::move(transcriber)), capture_(capture) {}

  Ending listen(QueueReceiver<TurnInput>& inbox);
  std::optional<std::string> finish(Ending ending, std::vector<float> samples);

 private:
  std::optional<Ending> handle(const TurnInput& input);
  std::optional<Ending> handle(const CaptureEvent& event);
  void send_partial_transcript();
  std::optional<std::string> transcribe_final(std::vector<float> samples);

  runtime::AppState& state_;
  const ListeningTurn& params_;
  std::shared_ptr<platform::Transcriber> transcriber_;
  CaptureHandle& capture_;
  // Set by the first SpeechStarted and not reset during the turn. It lifts the no-speech deadline,
  // lets partial transcripts start and decides whether finish transcribes at all.
  bool speech_heard_ = false;
};

// Sleeps until a message arrives or the nearer of two times is reached. With max_wait at 4 s and
// no speech, it wakes at 1.5 s and 3 s for ticks that send nothing, then at 4 s, before the tick
// due at 4.5 s, and discards the turn.
Ending Turn::listen(QueueReceiver<TurnInput>& inbox) {
  const auto started = Clock::now();
  auto next_tick = started + kPartialPeriod;
  const auto no_speech_deadline =
      started + params_.max_wait.value_or(
                    std::chrono::duration_cast<std::chrono::milliseconds>(kNoSpeechLimit));
  for (;;) {
    const auto deadline = speech_heard_ ? next_tick : std::min(next_tick, no_speech_deadline);
    auto received = inbox.receive_until(deadline);
    // Messages go before the clock: receive_until hands out a waiting message even when the
    // deadline has passed. A stop that came in during a long transcription is thus reached before
    // the next partial one starts.
    if (received.message) {
      if (auto ending = handle(*received.message)) {
        return *ending;
      }
      continue;
    }
    if (received.closed) {
      return Ending::discard;
    }
    const auto now = Clock::now();
    // Checked ahead of the tick, so when both are due the turn ends instead of starting another
    // round.
    if (!speech_heard_ && now >= no_speech_deadline) {
      return Ending::discard;
    }
    if (now >= next_tick) {
      // Ticks missed during a long transcription follow at once.
      next_tick += kPartialPeriod;
      send_partial_transcript();
    }
  }
}

// An empty result means the turn goes on; a value ends it.
std::optional<Ending> Turn::handle(const TurnInput& input) {
  if (const auto* event = std::get_if<CaptureEvent>(&input)) {
    return handle(*event);
  }
  if (const auto* answer = std::get_if<StopAnswer>(&input)) {
    // A handle released without an answer counts as a discard, like an explicit false.
    return answer->keep.value_or(false) ? Ending::keep : Ending::discard;
  }
  return Ending::discard;  // the capture ended by itself
}

std::optional<Ending> Turn::handle(const CaptureEvent& event) {
  namespace c = capture_events;
  if (const auto* level = std::get_if<c::Level>(&event)) {
    params_.sink.send(voice_events::Level{level->value});
    // The limit is looked at only when a level arrives. At 1,920,000 samples (120 × 16,000) the
    // turn ends with keep, so what was said is still transcribed.
    if (capture_.buffer()->produced() >= kMostSamples) {
      logging::info(kTarget, "listening turn ended at its length limit",
                    {{"samples", std::to_string(capture_.buffer()->produced())}});
      return Ending::keep;
    }
  } else if (std::holds_alternative<c::SpeechStarted>(event)) {
    speech_heard_ = true;
    request_voice_state(state_, S::speech_detected);
    params_.sink.send(voice_events::SpeechDetected{});
  } else if (std::holds_alternative<c::SpeechEnded>(event)) {
    // Without this flag a pause in speech changes nothing and the turn stays open for more.
    if (params_.stop_on_speech_end) {
      return Ending::keep;
    }
  } else if (const auto* error = std::get_if<c::Error>(&event)) {
    // An error is passed on but does not end the turn; that takes a stop, a limit or the closing
    // of the capture.
    params_.sink.send(voice_events::Error{"audio_device", error->text});
  }
  return std::nullopt;
}

// Transcribes everything heard so far, not just the part since the last tick, from a copy that
// leaves the buffer whole for the final pass. The turn's thread handles no messages meanwhile. A
// failure here is dropped silently; only the final transcription reports one.
void Turn::send_partial_transcript() {
  if (!speech_heard_) {
    return;
  }
  std::vector<float> samples = capture_.buffer()->copy();
  if (samples.size() < kLeastSamples) {
    return;
  }
  auto text = transcribe_on_blocking_pool(state_, transcriber_, std::move(samples));
  if (text && !text->empty()) {
    params_.sink.send(voice_events::PartialTranscript{std::move(*text)});
  }
}

std::optional<std::string> Turn::finish(Ending ending, std::vector<float> samples) {
  if (ending == Ending::discard) {
    request_voice_state(state_, S::armed);
    params_.sink.send(voice_events::Cancelled{});
    return std::nullopt;
  }
  // A kept turn without usable speech still answers with an empty final transcript, so the page
  // isn't left waiting. With speech heard, 7,999 samples end here and 8,000 are transcribed.
  if (!speech_heard_ || samples.size() < kLeastSamples) {
    request_voice_state(state_, S::armed);
    params_.sink.send(voice_events::FinalTranscript{""});
    return std::nullopt;
  }
  return transcribe_final(std::move(samples));
}

std::optional<std::string> Turn::transcribe_final(std::vector<float> samples) {
  request_voice_state(state_, S::transcribing);
  params_.sink.send(voice_events::Processing{});
  auto text = transcribe_on_blocking_pool(state_, transcriber_, std::move(samples));
  if (!text) {
    // The dialog passes through the error state and on to armed, so the next turn can start. The
    // caller gets no transcript rather than a VoiceError, since the turn itself had begun.
    request_voice_state(state_, S::error);
    request_voice_state(state_, S::armed);
    params_.sink.send(
        voice_events::Error{"transcription_failed",
                            std::string(kTranscriptionFailed) + platform::describe(text.error())});
    return std::nullopt;
  }
  // Blank text is still sent as it came, but the caller gets none and so has nothing to act on.
  if (base::trim_white_space(*text).empty()) {
    request_voice_state(state_, S::armed);
    params_.sink.send(voice_events::FinalTranscript{std::move(*text)});
    return std::nullopt;
  }
  // The one outcome that leaves the dialog in processing instead of armed, because the caller
  // receives text to work on.
  request_voice_state(state_, S::processing);
  params_.sink.send(voice_events::FinalTranscript{*text});
  return std::move(*text);
}

}  // namespace

std::expected<std::optional<std::string>, VoiceError> run_listening_turn(runtime::AppState& state,
                                                                         ListeningTurn turn) {
  auto [inbox_sender, inbox] = make_message_queue<TurnInput>();
  // A stop that comes while the recognizer loads or the microphone opens waits in the inbox.
  StopSender::Deliver on_stop = [answers = inbox_sender](std::optional<bool> keep) {
    answers.send(StopAnswer{keep});
  };
  // The slot is claimed before the slow steps, so a second start is refused at once. If a later
  // step fails, the reservation's destructor frees the slot.
  MIREVAST_TRY(MicrophoneReservation reservation,
               reserve_microphone(voice_runtime(state), std::move(on_stop)));

  auto transcriber = load_transcriber(state);
  if (!transcriber) {
    turn.sink.send(voice_events::Error{"model_unavailable", user_text(transcriber.error())});
    return std::unexpected(transcriber.error());
  }
  auto [capture_sender, capture_queue] = make_message_queue<CaptureEvent>();
  auto capture = start_capture(voice_platform(state).audio, turn.device_name, turn.sensitivity,
                               std::move(capture_sender));
  if (!capture) {
    turn.sink.send(
        voice_events::Error{capture_failure_kind(capture.error()), user_text(capture.error())});
    return std::unexpected(capture.error());
  }

  request_voice_state(state, S::listening);
  turn.sink.send(voice_events::Listening{});
  // Started only after the capture has opened, so the failure returns above have no thread to
  // join. From here on the relay must be joined before returning, as destroying a joinable
  // std::thread terminates the program.
  std::thread relay(relay_capture_events, std::move(capture_queue), inbox_sender);
  Turn listening(state, turn, std::move(*transcriber), *capture);
  const Ending ending = listening.listen(inbox);

  // Released before the final transcription, so another turn or a microphone test can reserve the
  // slot while this one is still transcribing.
  reservation.release();
  std::vector<float> samples = capture->take_samples();
  // Must come before the join: the relay leaves its loop only once the capture's queue closes, so
  // joining a running capture would block.
  capture->stop();
  relay.join();  // the capture's queue has closed: the relay is on its way out
  return listening.finish(ending, std::move(samples));
}

}  // namespace mirevast::voice
