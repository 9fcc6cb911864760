#include "platform/linux/whisper_recognizer.hpp"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <system_error>
#include <thread>
#include <variant>

#include "base/unicode_space.hpp"
#include "logging/logging.hpp"
#include "platform/linux/helper_child.hpp"
#include "platform/linux/pending_answers.hpp"
#include "platform/linux/pipe_lines.hpp"
#include "platform/recognizer_protocol.hpp"

namespace mirevast::platform {

namespace {

constexpr std::string_view kTarget = "mirevast::platform::linux::whisper_recognizer";
constexpr std::size_t kRecognizerErrorLimit = 16 * 1024;
constexpr std::chrono::seconds kRecognizerErrorWait{2};
constexpr std::string_view kEnded = "Der Spracherkennungs-Hilfsprozess wurde unerwartet beendet.";
constexpr std::string_view kTooSlow = "Die Spracherkennung hat nicht rechtzeitig geantwortet.";

using PendingTexts = PendingAnswers<RecognizerAnswer>;

VoiceError transcription_failure(std::string text) {
  return {VoiceError::Kind::transcription, std::move(text)};
}

VoiceError load_refused(std::string text) {
  return {VoiceError::Kind::model_load, std::move(text)};
}

// Why a request got no answer.
struct Unanswered {
  bool timed_out = false;
  std::string text;
};

// One running recognizer with the model loaded. Ending it ends its output, and with that every
// request still waiting learns that no answer comes.
class Recognizer {
 public:
  Recognizer(pid_t pid, int input, std::shared_ptr<PendingTexts> pending)
      : pid_(pid), input_(input), pending_(std::move(pending)) {}
  Recognizer(const Recognizer&) = delete;
  Recognizer& operator=(const Recognizer&) = delete;
  ~Recognizer() {
    end();
    ::close(input_);
  }

  bool running() const { return !ended_ && !pending_->closed(); }

  void end() {
    if (!ended_.exchange(true)) {
      kill_and_reap(pid_);
    }
  }

  std::expected<RecognizerAnswer, Unanswered> ask(const RecognizerRequest& request,
                                                  std::chrono::milliseconds wait) {
    auto reply = pending_->expect(request.request_id);
    if (!reply) {
      return std::unexpected(Unanswered{false, std::string(kEnded)});
    }
    if (auto sent = send(encode_recognizer_request(request)); !sent) {
      pending_->forget(request.request_id);
      return std::unexpected(Unanswered{
          false, "Spracherkennungs-Hilfsprozess nicht erreichbar: " + sent.error().detail});
    }
    if (reply->wait_for(wait) != std::future_status::ready) {
      pending_->forget(request.request_id);
      return std::unexpected(Unanswered{true, std::string(kTooSlow)});
    }
    auto answer = reply->get();
    if (!answer) {
      return std::unexpected(Unanswered{false, std::string(kEnded)});
    }
    return std::move(*answer);
  }

 private:
  std::expected<void, VoiceError> send(const std::string& line) {
    const std::lock_guard lock(input_mutex_);
    return write_all(input_, line + "\n");
  }

  const pid_t pid_;
  std::mutex input_mutex_;
  const int input_;
  std::shared_ptr<PendingTexts> pending_;
  std::atomic<bool> ended_ = false;
};

// The recognizer gave no "ready": its first line says why, else its error output.
VoiceError not_ready(const HelperChild& child, PipeLines& errors, const PipeLines::Read& read) {
  kill_and_reap(child.pid);
  close_all({child.input});
  if (const auto* line = std::get_if<PipeLines::Line>(&read)) {
    return load_refused(parse_recognizer_start(line->text).error());
  }
  if (std::holds_alternative<PipeLines::TimedOut>(read)) {
    return load_refused("Spracherkennungs-Hilfsprozess antwortet nicht.");
  }
  if (const auto* failed = std::get_if<PipeLines::Failed>(&read)) {
    return load_refused("Spracherkennungs-Hilfsprozess antwortet nicht: " + failed->text);
  }
  const std::string said =
      errors.rest(kRecognizerErrorLimit, PipeLines::Clock::now() + kRecognizerErrorWait);
  return load_refused("Spracherkennungs-Hilfsprozess wurde sofort beendet: " +
                      std::string(base::trim_white_space(said)));
}

std::expected<std::shared_ptr<Recognizer>, VoiceError> start_recognizer(
    const RecognizerProgram& program, const std::filesystem::path& model,
    std::chrono::milliseconds ready_wait) {
  auto child = start_helper_child({program.node.string(), program.script.string(), model.string()});
  if (!child) {
    return std::unexpected(load_refused(
        "Spracherkennungs-Hilfsprozess konnte nicht gestartet werden: " + child.error().detail));
  }
  auto output = std::make_unique<PipeLines>(child->output);
  auto errors = std::make_unique<PipeLines>(child->errors);
  const auto read = output->next(PipeLines::Clock::now() + ready_wait);
  const auto* line = std::get_if<PipeLines::Line>(&read);
  if (line == nullptr || !parse_recognizer_start(line->text)) {
    return std::unexpected(not_ready(*child, *errors, read));
  }
  auto pending = std::make_shared<PendingTexts>();
  std::thread(route_answers<RecognizerAnswer, decltype(&parse_recognizer_answer)>,
              std::move(output), pending, &parse_recognizer_answer)
      .detach();
  std::thread(log_helper_errors, std::move(errors), kTarget, "speech recognizer").detach();
  return std::make_shared<Recognizer>(child->pid, child->input, std::move(pending));
}

class WhisperTranscriber : public Transcriber {
 public:
  WhisperTranscriber(RecognizerProgram program, std::filesystem::path model,
                     RecognizerLimits limits, std::shared_ptr<Recognizer> recognizer)
      : program_(std::move(program)),
        model_(std::move(model)),
        limits_(std::move(limits)),
        recognizer_(std::move(recognizer)) {}

  std::expected<std::string, VoiceError> transcribe(std::span<const float> samples,
                                                    std::string_view language) override {
    if (samples.empty()) {
      return std::unexpected(transcription_failure(std::string(kEmptyInputText)));
    }
    auto recognizer = running_recognizer();
    if (!recognizer) {
      return std::unexpected(
          transcription_failure("Die Spracherkennung konnte nicht neu gestartet werden: " +
                                describe(recognizer.error())));
    }
    const RecognizerRequest request{next_id_.fetch_add(1), language, recognition_threads(),
                                    samples};
    const auto wait = limits_.answer_wait ? limits_.answer_wait(samples.size())
                                          : recognition_wait(samples.size());
    auto answer = (*recognizer)->ask(request, wait);
    if (!answer) {
      if (answer.error().timed_out) {
        logging::warn(kTarget, "speech recognition took too long; the recognizer is ended",
                      {{"samples", std::to_string(samples.size())},
                       {"wait_ms", std::to_string(wait.count())}});
      }
      (*recognizer)->end();  // nobody waits for what it still does
      return std::unexpected(transcription_failure(std::move(answer.error().text)));
    }
    if (answer->kind == RecognizerAnswer::Kind::error) {
      return std::unexpected(transcription_failure(std::move(answer->message)));
    }
    return transcript_of(answer->segments);
  }

 private:
  // The running recognizer, started again when the last one has ended.
  std::expected<std::shared_ptr<Recognizer>, VoiceError> running_recognizer() {
    const std::lock_guard lock(mutex_);
    if (!recognizer_ || !recognizer_->running()) {
      auto started = start_recognizer(program_, model_, limits_.ready_wait);
      if (!started) {
        return std::unexpected(started.error());
      }
      recognizer_ = std::move(*started);
    }
    return recognizer_;
  }

  const RecognizerProgram program_;
  const std::filesystem::path model_;
  const RecognizerLimits limits_;
  std::mutex mutex_;
  std::shared_ptr<Recognizer> recognizer_;
  std::atomic<std::uint64_t> next_id_ = 1;
};

}  // namespace

std::chrono::milliseconds recognition_wait(std::size_t samples) {
  return std::chrono::milliseconds(60'000 + samples * 5'000 / 16'000);
}

int recognition_threads() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0 || CPU_COUNT(&allowed) <= 0) {
    return 4;
  }
  return std::min(8, CPU_COUNT(&allowed));
}

std::expected<std::shared_ptr<Transcriber>, VoiceError> load_whisper_transcriber(
    const RecognizerProgram& program, const std::filesystem::path& model, RecognizerLimits limits) {
  std::error_code ec;
  const auto status = std::filesystem::status(model, ec);
  if (ec || status.type() == std::filesystem::file_type::not_found) {
    return std::unexpected(VoiceError{VoiceError::Kind::model_not_found, model.string()});
  }
  auto recognizer = start_recognizer(program, model, limits.ready_wait);
  if (!recognizer) {
    return std::unexpected(recognizer.error());
  }
  return std::make_shared<WhisperTranscriber>(program, model, std::move(limits),
                                              std::move(*recognizer));
}

TranscriberLoader whisper_transcriber_loader() {
  return [](const std::filesystem::path& model) {
    return load_whisper_transcriber({MIREVAST_NODE_PROGRAM, MIREVAST_SPEECH_RECOGNIZER}, model);
  };
}

}  // namespace mirevast::platform
