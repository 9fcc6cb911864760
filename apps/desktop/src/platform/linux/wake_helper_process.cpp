#include "platform/linux/wake_helper_process.hpp"

#include <unistd.h>

#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "base/utf8.hpp"
#include "logging/logging.hpp"
#include "platform/linux/engine_module.hpp"
#include "platform/linux/helper_child.hpp"
#include "platform/linux/pipe_lines.hpp"

namespace mirevast::platform {

namespace {

constexpr std::string_view kTarget = "mirevast::platform::linux::wake_helper_process";
constexpr std::size_t kWakeErrorTextLimit = 64 * 1024;
constexpr std::chrono::seconds kWakeErrorTextWait{2};
constexpr std::string_view kNotUtf8 = "stream did not contain valid UTF-8";

// What the reader thread and the helper's holder share. The reader calls back only while
// nobody has let the helper go; the lock is recursive because a callback may itself release
// the last hold (a helper that died clears its slot), which runs the destructor on the reader.
struct Shared {
  std::recursive_mutex mutex;
  bool released = false;
  WakeCallbacks callbacks;
};

using StartReport = std::expected<void, VoiceError>;

class WakeHelperProcess : public WakeHelper {
 public:
  WakeHelperProcess(pid_t pid, int input, std::shared_ptr<Shared> shared)
      : pid_(pid), input_(input), shared_(std::move(shared)) {}
  WakeHelperProcess(const WakeHelperProcess&) = delete;
  WakeHelperProcess& operator=(const WakeHelperProcess&) = delete;
  // Says shutdown, gives the helper a moment to act on it (it closes its microphone), then
  // ends it; its output then ends, and the reader thread with it.
  ~WakeHelperProcess() override {
    {
      const std::lock_guard lock(shared_->mutex);
      shared_->released = true;
    }
    send(WakeCommand::shutdown);
    {
      const std::lock_guard lock(input_mutex_);
      ::close(input_);
    }
    const std::lock_guard lock(process_mutex_);
    if (!reap_within(pid_, kWakeShutdownGraceMs)) {
      kill_and_reap(pid_);
    }
  }

  void send(WakeCommand command) override {
    const std::lock_guard lock(input_mutex_);
    (void)write_all(input_, wake_command_line(command));
  }

 private:
  const pid_t pid_;
  std::mutex input_mutex_;
  const int input_;
  std::mutex process_mutex_;
  std::shared_ptr<Shared> shared_;
};

std::optional<std::string> read_line(PipeLines& output, std::string& error) {
  auto read = output.next();
  if (auto* line = std::get_if<PipeLines::Line>(&read)) {
    if (!base::is_valid_utf8(line->text)) {
      error = std::string(kNotUtf8);
      return std::nullopt;
    }
    return std::move(line->text);
  }
  if (auto* failed = std::get_if<PipeLines::Failed>(&read)) {
    error = std::move(failed->text);
  }
  return std::nullopt;
}

// The first line decides the start: "ready", or why not.
StartReport handshake(PipeLines& output, PipeLines& errors, PipeLines::Clock::time_point by) {
  auto read = output.next(by);
  if (std::holds_alternative<PipeLines::Ended>(read)) {
    // Bounded: a program the helper started may hold its error output open.
    std::string said =
        errors.rest(kWakeErrorTextLimit, PipeLines::Clock::now() + kWakeErrorTextWait);
    if (!base::is_valid_utf8(said)) {
      said.clear();
    }
    return std::unexpected(helper_failure("Wake-Word-Hilfsprozess wurde sofort beendet: " + said));
  }
  if (std::holds_alternative<PipeLines::TimedOut>(read)) {
    return std::unexpected(
        helper_failure("Wake-Word-Hilfsprozess antwortet nicht: keine Antwort nach " +
                       std::to_string(kWakeReadyWait.count()) + " s"));
  }
  if (const auto* failed = std::get_if<PipeLines::Failed>(&read)) {
    return std::unexpected(
        helper_failure("Wake-Word-Hilfsprozess antwortet nicht: " + failed->text));
  }
  const std::string& text = std::get<PipeLines::Line>(read).text;
  if (!base::is_valid_utf8(text)) {
    return std::unexpected(
        helper_failure("Wake-Word-Hilfsprozess antwortet nicht: " + std::string(kNotUtf8)));
  }
  auto event = parse_wake_event(base::trim_white_space(text));
  if (!event) {
    return std::unexpected(
        helper_failure("Wake-Word-Hilfsprozess konnte nicht laden: " + event.error().detail));
  }
  if (!std::holds_alternative<wake_lines::Ready>(*event)) {
    std::string refusal = "Wake-Word-Hilfsprozess konnte nicht laden: " + render_wake_event(*event);
    if (const auto* error = std::get_if<wake_lines::Error>(&*event)) {
      return std::unexpected(wake_problem(*error, std::move(refusal)));
    }
    return std::unexpected(helper_failure(std::move(refusal)));
  }
  return {};
}

// The helper's latest problem is kept for the moment its output ends.
void handle_line(Shared& shared, std::string_view line, std::optional<VoiceError>& last_problem) {
  auto event = parse_wake_event(base::trim_white_space(line));
  if (!event) {
    return;  // an unreadable line is dropped
  }
  if (const auto* detected = std::get_if<wake_lines::WakeDetected>(&*event)) {
    const std::lock_guard lock(shared.mutex);
    if (!shared.released && shared.callbacks.on_wake) {
      shared.callbacks.on_wake(detected->keyword);
    }
  } else if (const auto* error = std::get_if<wake_lines::Error>(&*event)) {
    logging::warn(kTarget, "wake-helper: " + error->message);
    last_problem = wake_problem(*error, error->message);
  }
}

void read_events(std::unique_ptr<PipeLines> output, std::unique_ptr<PipeLines> errors,
                 std::promise<StartReport> started, std::shared_ptr<Shared> shared) {
  const StartReport report = handshake(*output, *errors, PipeLines::Clock::now() + kWakeReadyWait);
  const bool ready = report.has_value();
  started.set_value(report);
  if (!ready) {
    return;
  }
  // Nothing reads the error output after the start; closing it lets a chatty helper's writes
  // fail instead of block.
  errors.reset();
  std::string error;
  std::optional<VoiceError> last_problem;
  while (auto line = read_line(*output, error)) {
    handle_line(*shared, *line, last_problem);
  }
  const std::lock_guard lock(shared->mutex);
  if (!shared->released && shared->callbacks.on_ended) {
    auto on_ended = std::move(shared->callbacks.on_ended);
    on_ended(std::move(last_problem));
  }
}

std::vector<std::string> helper_argv(const std::filesystem::path& helper,
                                     const std::filesystem::path& model_dir,
                                     const std::filesystem::path& keywords,
                                     const std::optional<std::string>& device) {
  std::vector<std::string> argv{helper.string(), model_dir.string(), keywords.string()};
  if (device) {
    argv.emplace_back("--device");
    argv.push_back(*device);
  }
  return argv;
}

}  // namespace

std::expected<std::filesystem::path, VoiceError> wake_helper_path() {
  const auto folder = program_folder();
  if (!folder) {
    return std::unexpected(helper_failure("Konnte eigenen Programmpfad nicht bestimmen."));
  }
  return *folder / "mirevast-wake-helper";
}

std::expected<std::shared_ptr<WakeHelper>, VoiceError> spawn_wake_helper(
    const std::filesystem::path& helper, const std::filesystem::path& model_dir,
    const std::filesystem::path& keywords, const std::optional<std::string>& device,
    WakeCallbacks callbacks) {
  std::error_code ec;
  if (std::filesystem::status(helper, ec).type() == std::filesystem::file_type::not_found || ec) {
    return std::unexpected(
        helper_failure("Wake-Word-Hilfsprozess nicht gefunden unter " + helper.string()));
  }
  auto child = start_helper_child(helper_argv(helper, model_dir, keywords, device));
  if (!child) {
    return std::unexpected(helper_failure("Wake-Word-Hilfsprozess konnte nicht gestartet werden: " +
                                          child.error().detail));
  }
  auto shared = std::make_shared<Shared>();
  shared->callbacks = std::move(callbacks);
  std::promise<StartReport> started;
  auto report = started.get_future();
  std::thread(read_events, std::make_unique<PipeLines>(child->output),
              std::make_unique<PipeLines>(child->errors), std::move(started), shared)
      .detach();
  auto process = std::make_shared<WakeHelperProcess>(child->pid, child->input, std::move(shared));
  StartReport outcome;
  try {
    outcome = report.get();
  } catch (const std::future_error&) {
    outcome =
        std::unexpected(helper_failure("Wake-Word-Hilfsprozess ist unerwartet beendet worden."));
  }
  MIREVAST_TRY(outcome);  // on a failure the process goes with its last hold
  return process;
}

WakeHelperLauncher wake_helper_beside_program() {
  return [](const std::filesystem::path& model_dir, const std::filesystem::path& keywords,
            const std::optional<std::string>& device,
            WakeCallbacks callbacks) -> std::expected<std::shared_ptr<WakeHelper>, VoiceError> {
    MIREVAST_TRY(const std::filesystem::path helper, wake_helper_path());
    return spawn_wake_helper(helper, model_dir, keywords, device, std::move(callbacks));
  };
}

}  // namespace mirevast::platform
