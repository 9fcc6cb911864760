/*
 * Reads an answer aloud. speak_text cuts the text, leaves early when there is nothing to say or
 * the volume is off, and hands the sentences to a SpokenAnswer. That chooses the voice, gets the
 * shared player, puts its stop flag into the voice runtime, queues sentence after sentence and
 * waits until the player is empty. stop_speaking reaches it from other threads through the flag
 * and the player. play_out, end_cancelled and end_failed each release the flag, request the armed
 * state and send one closing message, in that order.
 */
#include "domains/voice/speech/speech_output.hpp"

#include <algorithm>
#include <atomic>

#include "domains/settings/ai_identity.hpp"
#include "domains/voice/blocking_work.hpp"
#include "domains/voice/metered_source.hpp"
#include "domains/voice/speech/length_scale.hpp"
#include "domains/voice/speech/playback_sink.hpp"
#include "domains/voice/speech/sentences.hpp"
#include "domains/voice/speech/speech_engine_choice.hpp"
#include "domains/voice/speech/speech_output_event.hpp"
#include "domains/voice/state_machine.hpp"
#include "domains/voice/stored_section.hpp"
#include "domains/voice/trim_silence.hpp"
#include "domains/voice/voice_service.hpp"
#include "domains/voice/voice_settings.hpp"
#include "logging/correlation.hpp"

namespace mirevast::voice {

namespace {

constexpr std::string_view kTarget = "mirevast::voice::speech";
// The float machine epsilon: a volume at or below it (a negative one too) is muted.
constexpr float kMutedVolume = 1.1920929e-7F;
constexpr std::uint32_t kFallbackRate = 22'050;

using CancelFlag = std::shared_ptr<std::atomic<bool>>;

// The runtime's flag is emptied only while it is this request's: a newer request's flag must
// stay, or the next stop could not reach it.
void release_cancel_flag(VoiceRuntime& voice, const CancelFlag& own) {
  const std::lock_guard lock(voice.mutex);
  if (voice.cancel_flag == own) {
    voice.cancel_flag.reset();
  }
}

// The runtime has room for one flag, and the newest answer takes it.
void install_cancel_flag(VoiceRuntime& voice, const CancelFlag& own) {
  const std::lock_guard lock(voice.mutex);
  voice.cancel_flag = own;
}

// The hook is copied under the lock and called after it, so a hook that needs the same mutex, by
// calling stop_speaking for instance, does not deadlock.
void announce_speaking(runtime::AppState& state) {
  std::function<void()> hook;
  {
    VoiceRuntime& voice = voice_runtime(state);
    const std::lock_guard lock(voice.mutex);
    hook = voice.speaking_started;
  }
  if (hook) {
    hook();
  }
}

// One answer, from the choice of the voice to the closing message. Meant for a single speak:
// cancel_ is not set back, so a stopped object would end at once if it spoke again.
class SpokenAnswer {
 public:
  SpokenAnswer(runtime::AppState& state, std::shared_ptr<runtime::Channel> channel,
               std::string correlation_id)
      : state_(state),
        channel_(std::move(channel)),
        out_(channel_),
        correlation_id_(std::move(correlation_id)) {}

  std::expected<void, VoiceError> speak(const std::vector<std::string>& sentences);

 private:
  // Each sentence synthesized and queued in turn; false once a stop or a failure ended the
  // answer.
  bool queue_sentences(const SpeechEngineChoice& choice, platform::AudioPlayer& player,
                       const std::vector<std::string>& sentences, float length_scale);
  // Waits until the queued sound has played, and says how the answer ended.
  void play_out(std::shared_ptr<platform::AudioPlayer> player);
  void queue(platform::AudioPlayer& player, platform::SpeechAudio audio, bool last);
  void end_cancelled();
  void end_failed(const VoiceError& error);

  runtime::AppState& state_;
  // Must be declared before out_, which is initialized from it: members are initialized in the
  // order of their declaration.
  std::shared_ptr<runtime::Channel> channel_;
  SpeechOutputChannel out_;
  std::string correlation_id_;
  // Shared with the runtime's slot and with the waiting work in play_out, so it outlives whichever
  // of them lets go first.
  CancelFlag cancel_ = std::make_shared<std::atomic<bool>>(false);
};

std::expected<void, VoiceError> SpokenAnswer::speak(const std::vector<std::string>& sentences) {
  // Without a stored identity the voice id is empty, and choose_synthesizer goes through its
  // general fallbacks.
  const auto identity = load_stored(state_, settings::load_ai_identity);
  auto choice = choose_synthesizer(state_, identity ? identity->voice_id : std::string());
  // This failure and the player's come before the flag is installed and the dialog state changes,
  // so there is nothing to undo. Both go to the channel and to the caller.
  if (!choice) {
    out_.error(speech_error_kind::kModelUnavailable, user_text(choice.error()));
    return std::unexpected(choice.error());
  }
  const TtsSettings settings = load_stored(state_, load_tts_settings).value_or(TtsSettings{});
  auto player = playback_sink(state_, settings.output_device);
  if (!player) {
    out_.error(speech_error_kind::kAudioDevice, user_text(player.error()));
    return std::unexpected(player.error());
  }

  // From here on a stop can reach this answer, so the flag must be in place before the first
  // synthesis begins.
  install_cancel_flag(voice_runtime(state_), cancel_);
  (*player)->set_volume(settings.volume);
  (*player)->play();  // paused since the last stop, maybe
  const float length_scale = length_scale_for(settings.speed);
  logging::info(
      kTarget, "speech synthesis starting",
      {{"correlation_id", correlation_id_}, {"sentences", std::to_string(sentences.size())}});
  out_.synthesizing();
  request_voice_state(state_, VoiceDialogState::speaking);
  announce_speaking(state_);

  if (queue_sentences(*choice, **player, sentences, length_scale)) {
    play_out(*player);
  }
  return {};
}

bool SpokenAnswer::queue_sentences(const SpeechEngineChoice& choice, platform::AudioPlayer& player,
                                   const std::vector<std::string>& sentences, float length_scale) {
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    // Spares a synthesis when the stop came after the previous sentence was checked.
    if (cancel_->load()) {
      end_cancelled();
      return false;
    }
    auto audio = synthesize_sentence(state_, choice, sentences[i], length_scale);
    // A stop during a synthesis is a stop, whatever the engine made of it.
    if (cancel_->load()) {
      end_cancelled();
      return false;
    }
    if (!audio) {
      end_failed(audio.error());
      return false;
    }
    // The last argument is true for the final sentence alone: with three sentences, at i = 2.
    queue(player, std::move(*audio), i + 1 == sentences.size());
    // Sent when the sentence is queued, not when it is heard: while an earlier one still plays,
    // the message runs ahead of the sound.
    out_.speaking(sentences[i]);
  }
  return true;
}

void SpokenAnswer::play_out(std::shared_ptr<platform::AudioPlayer> player) {
  // Ends when the queue has run dry or the flag is set. The work holds its own shares of the
  // player and the flag.
  wait_on_blocking_pool(
      state_,
      [player = std::move(player), cancel = cancel_] { player->wait_until_empty(cancel.get()); },
      [](const std::string&) {});
  release_cancel_flag(voice_runtime(state_), cancel_);
  request_voice_state(state_, VoiceDialogState::armed);
  // The flag decides, because an empty player looks the same after a natural end and after
  // stop_speaking has cleared it.
  if (cancel_->load()) {
    out_.cancelled();
  } else {
    out_.done();
  }
}

void SpokenAnswer::queue(platform::AudioPlayer& player, platform::SpeechAudio audio, bool last) {
  // A rate of 0 would make no playable source, so the fallback rate stands in for trimming,
  // metering and playback alike.
  const std::uint32_t rate = audio.sample_rate == 0 ? kFallbackRate : audio.sample_rate;
  auto samples = trim_silence_and_pad(audio.samples, rate, last);
  // A twelfth of a second of samples: 22,050 / 12 gives 1,837. Rates below 3,072 are held at 256.
  const std::size_t window = std::max<std::size_t>(rate / 12, 256);
  // The level callback holds the channel, not this object: the player keeps the source after this
  // call and may still be playing it when the SpokenAnswer is gone.
  player.append(std::make_unique<MeteredSource>(
      std::make_unique<platform::SamplesSource>(std::move(samples), 1, rate), window,
      [channel = channel_](float level) { SpeechOutputChannel(channel).amplitude(level); }));
}

// Reached only from queue_sentences, whose false result then skips play_out.
void SpokenAnswer::end_cancelled() {
  release_cancel_flag(voice_runtime(state_), cancel_);
  request_voice_state(state_, VoiceDialogState::armed);
  out_.cancelled();
}

void SpokenAnswer::end_failed(const VoiceError& error) {
  const std::string message = user_text(error);
  logging::warn(kTarget, "speech synthesis failed",
                {{"correlation_id", correlation_id_}, {"reason", message}});
  release_cancel_flag(voice_runtime(state_), cancel_);
  request_voice_state(state_, VoiceDialogState::armed);
  out_.error(speech_error_kind::kSynthesisFailed, message);
}

}  // namespace

std::expected<void, VoiceError> speak_text(runtime::AppState& state, std::string_view text,
                                           std::shared_ptr<runtime::Channel> channel) {
  const auto flow = logging::start_correlation_flow(logging::CorrelationFlow::speech_output);
  const logging::SpanScope in_flow(flow.span);
  const std::string correlation_id = flow.id.to_string();
  logging::info(kTarget, "speech output requested",
                {{"correlation_id", correlation_id}, {"chars", std::to_string(text.size())}});
  const SpeechOutputChannel out(channel);
  const std::vector<std::string> sentences = split_into_sentences(text);
  // "Ja. Nein" gives two sentences, a text of blanks none. In that case "done" goes out without a
  // voice being chosen or a device opened.
  if (sentences.empty()) {
    out.done();
    return {};
  }
  const auto settings = load_stored(state, load_tts_settings);
  // Settings that cannot be read do not mute; speak then uses the defaults. The check comes before
  // the choice of a voice, so a muted answer starts no engine.
  if (settings && settings->volume <= kMutedVolume) {
    logging::info(kTarget, "speech skipped: output volume is zero, no synthesis performed",
                  {{"correlation_id", correlation_id}, {"reason", "muted"}});
    out.done();
    return {};
  }
  return SpokenAnswer(state, std::move(channel), correlation_id).speak(sentences);
}

// The flag is set before the engine is cancelled, so a synthesis that breaks off returns to a loop
// that already sees the stop and reports "cancelled", not an error. Clearing the player comes last
// and leaves play_out nothing to wait for. The flag stays in the runtime until its own answer
// releases it.
void stop_speaking(VoiceRuntime& voice) {
  const std::lock_guard lock(voice.mutex);
  if (voice.cancel_flag) {
    voice.cancel_flag->store(true);
  }
  if (voice.speech_engine) {
    voice.speech_engine->cancel();
  }
  if (voice.player) {
    voice.player->clear();
  }
}

}  // namespace mirevast::voice
