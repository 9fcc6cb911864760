/*
 * Starts the helper, accepts it once its first line is "ready", and then exchanges request and
 * answer lines with it. synthesize() registers an id with the shared Pending, writes the encoded
 * request to the helper's input and sleeps on a future, which the detached reader thread fulfils
 * from the helper's output. cancel() writes a line as well and leaves the waiting call to be ended
 * by the helper's answer. Until the engine object exists, spawn_tts_helper must itself end the
 * helper and close its input on failure; afterwards the destructor does both.
 */
#include "platform/linux/tts_helper_process.hpp"

#include <unistd.h>

#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "logging/logging.hpp"
#include "platform/linux/engine_module.hpp"
#include "platform/linux/helper_child.hpp"
#include "platform/linux/pending_answers.hpp"
#include "platform/linux/pipe_lines.hpp"
#include "platform/tts_protocol.hpp"

namespace mirevast::platform {

namespace {

constexpr std::string_view kTarget = "mirevast::platform::linux::tts_helper_process";
constexpr std::size_t kErrorTextLimit = 64 * 1024;
constexpr std::chrono::seconds kErrorTextWait{2};
constexpr std::string_view kEndedText = "TTS-Hilfsprozess wurde unerwartet beendet.";

using Pending = PendingAnswers<TtsResponse>;

VoiceError model_load(std::string text) {
  return VoiceError{VoiceError::Kind::model_load, std::move(text)};
}

// Counts UTF-8 code points by skipping continuation bytes, those of the form 10xxxxxx: "für" has
// four bytes and counts as 3.
std::size_t characters(std::string_view text) {
  std::size_t count = 0;
  for (const char byte : text) {
    count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  }
  return count;
}

class TtsHelperProcess : public SpeechEngine {
 public:
  // Takes over the process and the input descriptor; the destructor kills the one and closes the
  // other, so the caller must do neither.
  TtsHelperProcess(pid_t pid, int input, std::shared_ptr<Pending> pending)
      : pid_(pid), input_(input), pending_(std::move(pending)) {}
  TtsHelperProcess(const TtsHelperProcess&) = delete;
  TtsHelperProcess& operator=(const TtsHelperProcess&) = delete;
  // The helper's output then ends, and the reader thread with it.
  ~TtsHelperProcess() override {
    kill_and_reap(pid_);
    ::close(input_);
  }

  std::expected<SpeechAudio, VoiceError> synthesize(std::string_view text,
                                                    float length_scale) override;
  void cancel() override;

 private:
  std::expected<void, VoiceError> send(const std::string& line);

  const pid_t pid_;
  std::mutex input_mutex_;
  const int input_;
  std::shared_ptr<Pending> pending_;
  // Starts at 1 so that 0 in current_request_ can mean that nothing has been requested yet.
  std::atomic<std::uint64_t> next_id_ = 1;
  std::shared_mutex current_mutex_;
  std::uint64_t current_request_ = 0;
};

std::expected<void, VoiceError> TtsHelperProcess::send(const std::string& line) {
  // Requests and cancels come from different threads; the lock keeps their lines from mixing in
  // the pipe.
  const std::lock_guard lock(input_mutex_);
  return write_all(input_, line + "\n");
}

std::expected<SpeechAudio, VoiceError> TtsHelperProcess::synthesize(std::string_view text,
                                                                    float length_scale) {
  const std::uint64_t id = next_id_.fetch_add(1);
  {
    const std::unique_lock lock(current_mutex_);
    // Holds the latest request alone: when two calls overlap, cancel() reaches the one that stored
    // its id last.
    current_request_ = id;
  }
  // Registered before the request is sent, since the answer could otherwise arrive before anyone
  // is known to wait for it.
  auto expected = pending_->expect(id);
  if (!expected) {
    return std::unexpected(synthesis_failure(std::string(kEndedText)));
  }
  std::future<Pending::Reply> reply = std::move(*expected);
  auto line =
      encode_tts_request({TtsRequest::Kind::synthesize, id, std::string(text), length_scale});
  if (!line) {
    // Every way out without an answer forgets the id, so that no entry stays behind for a caller
    // that has left.
    pending_->forget(id);
    return std::unexpected(
        synthesis_failure("Anfrage konnte nicht kodiert werden: " + line.error().detail));
  }
  if (auto sent = send(*line); !sent) {
    pending_->forget(id);
    return std::unexpected(
        synthesis_failure("TTS-Hilfsprozess nicht erreichbar: " + sent.error().detail));
  }
  const auto wait = tts_answer_wait(text);
  if (reply.wait_for(wait) != std::future_status::ready) {
    pending_->forget(id);
    // Names its own id rather than calling cancel(), because current_request_ may already belong
    // to a newer request.
    if (auto cancel = encode_tts_request({TtsRequest::Kind::cancel, id, {}, 1.0F})) {
      (void)send(*cancel);  // the helper may stop working on it
    }
    logging::warn(kTarget, "speech-synthesis helper did not answer in time",
                  {{"request_id", std::to_string(id)}, {"wait_ms", std::to_string(wait.count())}});
    return std::unexpected(
        synthesis_failure("TTS-Hilfsprozess hat nicht rechtzeitig geantwortet."));
  }
  const Pending::Reply answer = reply.get();
  // An empty reply stands for a helper that ended before it answered, unlike an err answer, which
  // carries the helper's own text.
  if (!answer) {
    return std::unexpected(synthesis_failure(std::string(kEndedText)));
  }
  switch (answer->kind) {
    case TtsResponse::Kind::ok:
      return decode_tts_samples(answer->samples, answer->sample_rate);
    case TtsResponse::Kind::err:
      return std::unexpected(synthesis_failure(answer->error));
    case TtsResponse::Kind::cancelled:
      break;
  }
  return std::unexpected(synthesis_failure("Sprachsynthese wurde abgebrochen."));
}

// Does not wait and does not touch the future. The id is not reset when a request ends, so a late
// cancel may name one that is already answered.
void TtsHelperProcess::cancel() {
  std::uint64_t id = 0;
  {
    // The lock covers just the copy and is gone before the write, so a slow pipe does not hold up
    // a synthesize() that wants to store its id.
    const std::shared_lock lock(current_mutex_);
    id = current_request_;
  }
  if (id == 0) {
    return;
  }
  if (auto line = encode_tts_request({TtsRequest::Kind::cancel, id, {}, 1.0F})) {
    (void)send(*line);
  }
}

// Why the helper gave no "ready": its error output, else its first line, after it is ended.
VoiceError failed_load(const HelperChild& child, PipeLines& errors, std::string_view first_line) {
  // Ending the helper first closes its side of the error pipe, so the text can be read to its end
  // instead of until the deadline.
  kill_and_reap(child.pid);
  const std::string said = errors.rest(kErrorTextLimit, PipeLines::Clock::now() + kErrorTextWait);
  const std::string_view reason = base::trim_white_space(said);
  // Error output that is empty or mere white space explains nothing, so the line the helper gave
  // in place of "ready" is shown instead.
  return model_load("TTS-Hilfsprozess konnte die Stimme nicht laden: " +
                    std::string(reason.empty() ? base::trim_white_space(first_line) : reason));
}

}  // namespace

// The wait grows with the text: 200 characters give 15,000 + 20,000 = 35,000 ms, however many
// bytes they take.
std::chrono::milliseconds tts_answer_wait(std::string_view text) {
  return std::chrono::milliseconds(15'000 + 100 * characters(text));
}

std::expected<std::shared_ptr<SpeechEngine>, VoiceError> spawn_tts_helper(
    const std::filesystem::path& helper, const std::filesystem::path& model,
    const std::filesystem::path& config) {
  std::error_code ec;
  (void)std::filesystem::status(helper, ec);
  // Checked ahead of the start so that a missing helper is told as model_not_found; the failures
  // after this point are model_load.
  if (ec) {
    return std::unexpected(VoiceError{VoiceError::Kind::model_not_found,
                                      "TTS-Hilfsprozess nicht gefunden unter " + helper.string()});
  }
  auto child = start_helper_child({helper.string(), model.string(), config.string()});
  if (!child) {
    return std::unexpected(
        model_load("TTS-Hilfsprozess konnte nicht gestartet werden: " + child.error().detail));
  }
  auto output = std::make_unique<PipeLines>(child->output);
  auto errors = std::make_unique<PipeLines>(child->errors);
  const auto read = output->next(PipeLines::Clock::now() + kTtsReadyWait);
  std::string first_line;
  // A result that is neither a line, a timeout nor a failure leaves first_line empty. That is not
  // "ready", so it goes on to failed_load, which reads the reason from the error output.
  if (const auto* line = std::get_if<PipeLines::Line>(&read)) {
    first_line = line->text;
  } else if (std::holds_alternative<PipeLines::TimedOut>(read) ||
             std::holds_alternative<PipeLines::Failed>(read)) {
    // No engine owns the child yet, so it is ended and its input closed here.
    kill_and_reap(child->pid);
    ::close(child->input);
    const std::string why =
        std::holds_alternative<PipeLines::TimedOut>(read)
            ? "keine Antwort nach " + std::to_string(kTtsReadyWait.count()) + " s"
            : std::get<PipeLines::Failed>(read).text;
    return std::unexpected(model_load("TTS-Hilfsprozess antwortet nicht: " + why));
  }
  if (base::trim_white_space(first_line) != "ready") {
    ::close(child->input);
    return std::unexpected(failed_load(*child, *errors, first_line));
  }
  auto pending = std::make_shared<Pending>();
  // The threads can be detached because they own their pipe readers and share Pending by pointer,
  // so they touch nothing of the engine and may outlive it.
  std::thread(route_answers<TtsResponse, decltype(&parse_tts_response)>, std::move(output), pending,
              &parse_tts_response)
      .detach();
  // Started after "ready" because until then failed_load may need the error output for its
  // message.
  std::thread(log_helper_errors, std::move(errors), kTarget, "speech-synthesis helper").detach();
  return std::make_shared<TtsHelperProcess>(child->pid, child->input, std::move(pending));
}

SpeechEngineLauncher tts_helper_beside_program() {
  return [](const std::filesystem::path& model, const std::filesystem::path& config)
             -> std::expected<std::shared_ptr<SpeechEngine>, VoiceError> {
    // Looked up when the launcher is called, not when it is made, so a failure reaches whoever
    // asks for a voice.
    const auto folder = program_folder();
    if (!folder) {
      return std::unexpected(model_load("Konnte eigenen Programmpfad nicht bestimmen."));
    }
    return spawn_tts_helper(*folder / "mirevast-tts-helper", model, config);
  };
}

}  // namespace mirevast::platform
