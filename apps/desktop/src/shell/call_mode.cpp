#include "shell/call_mode.hpp"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/startup.hpp"
#include "base/json_text.hpp"
#include "shell/argument_stream.hpp"
#include "shell/profile_instance.hpp"

namespace mirevast::shell {

namespace {

// Whole lines only: channel messages and answers come from several threads.
class LinePrinter {
 public:
  void print(std::string_view line) {
    std::lock_guard lock(mutex_);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }

 private:
  std::mutex mutex_;
};

class PrintingEvents : public runtime::EventSink {
 public:
  explicit PrintingEvents(LinePrinter& out) : out_(out) {}
  void emit(std::string_view name, const Json& payload) override {
    out_.print("event " + std::string(name) + " " + base::json_text_of(payload, base::kLossyUtf8));
  }

 private:
  LinePrinter& out_;
};

class PrintingChannel : public runtime::Channel {
 public:
  explicit PrintingChannel(LinePrinter& out) : out_(out) {}
  void send(const Json& message) override {
    out_.print("channel " + base::json_text_of(message, base::kLossyUtf8));
  }

 private:
  LinePrinter& out_;
};

std::string failure_text(const Json& failure) {
  return failure.is_string() ? failure.get<std::string>()
                             : base::json_text_of(failure, base::kLossyUtf8);
}

struct Result {
  bool ok;
  std::string text;
};

// Dispatches one command and waits for its answer.
Result call_and_wait(app::App& app, LinePrinter& out, std::string_view command,
                     std::expected<ReadArguments, std::string> args) {
  if (!args) {
    return {false, std::move(args).error()};
  }
  commands::Call call;
  call.name = command;
  call.args = std::move(args->args);
  call.byte_argument = std::move(args->bytes);
  // A streaming command gets its channel without naming one: every message is printed.
  const commands::CommandSpec* spec = app.registry.find(command);
  if (spec != nullptr && spec->streams && !call.args.contains("channel")) {
    call.args["channel"] = "call";
  }
  call.state = app.state.get();
  call.channels = [&out](const Json&) { return std::make_shared<PrintingChannel>(out); };

  std::promise<Result> answered;
  auto result = answered.get_future();
  bool handled = commands::dispatch_command(
      app.registry, *app.tasks, std::move(call), [&answered](commands::Outcome outcome) {
        if (outcome) {
          answered.set_value({true, base::json_text_of(*outcome, base::kLossyUtf8)});
        } else {
          answered.set_value({false, failure_text(outcome.error().value)});
        }
      });
  if (!handled) {
    return {false, commands::not_found_text(command)};
  }
  return result.get();
}

std::expected<std::unique_ptr<app::App>, app::StartupFailure> start(
    LinePrinter& out, const app::PlatformFactory& platform) {
  auto app = app::setup_app(std::make_shared<PrintingEvents>(out), platform);
  if (!app) {
    app::report_startup_failure(app.error());
  }
  return app;
}

// Splits "<command> <json>"; the JSON may be left out.
std::pair<std::string_view, std::string_view> split_command(std::string_view line) {
  auto space = line.find(' ');
  if (space == std::string_view::npos) {
    return {line, "{}"};
  }
  return {line.substr(0, space), line.substr(space + 1)};
}

Result call_and_wait(app::App& app, LinePrinter& out, std::string_view command,
                     std::string_view json_args) {
  return call_and_wait(app, out, command, read_call_arguments(json_args, app.state->data_dir));
}

// The rest of the line, up to its line feed (which is read too).
std::string rest_of_line(std::istream& file) {
  std::string rest;
  std::getline(file, rest);
  return rest;
}

// The line's first word: up to a space, the line's end or the file's end. `ended` tells
// whether the line ended with it.
std::string first_word(std::istream& file, bool& ended) {
  std::string word;
  for (int c = file.get(); c != EOF; c = file.get()) {
    if (c == '\n') {
      ended = true;
      return word;
    }
    if (c == ' ') {
      ended = false;
      return word;
    }
    word.push_back(static_cast<char>(c));
  }
  ended = true;
  return word;
}

// The arguments of a command line, read piece by piece up to the line feed: a long line (a
// file's bytes) is never held whole.
std::expected<ReadArguments, std::string> line_arguments(std::istream& file,
                                                         const std::filesystem::path& data_dir) {
  ArgumentStream arguments(data_dir);
  char piece[64 * 1024];
  while (file.get(piece, sizeof piece, '\n')) {
    arguments.feed(std::string_view(piece, static_cast<std::size_t>(file.gcount())));
  }
  file.clear(file.rdstate() & ~std::ios::failbit);  // an empty piece is no failure
  if (file.peek() == '\n') {
    file.get();
  }
  return arguments.finish();
}

// The "<ms>" of "after <ms> …": a whole number of milliseconds that fits the delay's type.
std::optional<int> read_delay(std::string_view text) {
  int ms = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
  if (error != std::errc() || end != text.data() + text.size() || ms < 0) {
    return std::nullopt;
  }
  return ms;
}

std::string delay_refusal(std::size_t line, std::string_view delay) {
  return "Zeile " + std::to_string(line) + ": Die Wartezeit „" + std::string(delay) +
         "“ ist keine ganze Zahl von 0 bis " + std::to_string(std::numeric_limits<int>::max()) +
         " Millisekunden.";
}

// The calls of a script: each line's answer printed as it comes, the delayed ones on threads
// of their own.
class ScriptRun {
 public:
  ScriptRun(app::App& app, LinePrinter& out) : app_(app), out_(out) {}

  void line(std::istream& file, std::size_t number) {
    bool ended = false;
    const std::string word = first_word(file, ended);
    if (word.empty() && ended) {
      return;
    }
    if (word.starts_with('#')) {
      if (!ended) {
        rest_of_line(file);
      }
      return;
    }
    if (word == "after") {
      run_later(ended ? std::string() : rest_of_line(file), number);
      return;
    }
    const std::filesystem::path& data_dir = app_.state->data_dir;
    report(word, call_and_wait(
                     app_, out_, word,
                     ended ? read_call_arguments("{}", data_dir) : line_arguments(file, data_dir)));
  }

  // Waits for the delayed calls; whether every call succeeded.
  bool finish() {
    for (auto& thread : delayed_) {
      thread.join();
    }
    return all_ok_;
  }

 private:
  void report(std::string_view command, const Result& result) {
    out_.print(std::string(result.ok ? "answer " : "error ") + std::string(command) + " " +
               result.text);
    if (!result.ok) {
      all_ok_ = false;
    }
  }

  // "after <ms> <command> <json>".
  void run_later(const std::string& text, std::size_t number) {
    const std::string_view line = text;
    const auto space = line.find(' ');
    const std::string_view delay = line.substr(0, space);
    const auto wait = read_delay(delay);
    if (!wait) {
      report("after", {false, delay_refusal(number, delay)});
      return;
    }
    std::string rest(space == std::string_view::npos ? "" : line.substr(space + 1));
    delayed_.emplace_back([this, ms = *wait, rest] {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      auto [command, json] = split_command(rest);
      report(command, call_and_wait(app_, out_, command, json));
    });
  }

  app::App& app_;
  LinePrinter& out_;
  std::atomic<bool> all_ok_ = true;
  std::vector<std::thread> delayed_;
};

// A call holds the profile for its run: a start beside it waits for it to end.
std::variant<std::unique_ptr<ProfileClaim>, int> claim_for_call() {
  auto claimed = claim_this_profile(BesideRunning::refuse);
  if (auto* held = std::get_if<std::unique_ptr<ProfileClaim>>(&claimed)) {
    (*held)->answer_with([] { return RunningProgram{RunningProgram::Kind::call, {}}; });
  }
  return claimed;
}

}  // namespace

int run_single_call(std::string_view command, std::string_view json_args,
                    const app::PlatformFactory& platform) {
  auto claimed = claim_for_call();
  if (const int* ended = std::get_if<int>(&claimed)) {
    return *ended;
  }
  LinePrinter out;
  auto app = start(out, platform);
  if (!app) {
    return 1;
  }
  Result result = call_and_wait(**app, out, command, json_args);
  out.print(result.text);
  (*app)->tasks->stop();
  return result.ok ? 0 : 1;
}

int run_call_script(std::string_view path, const app::PlatformFactory& platform) {
  std::ifstream file{std::string(path)};
  if (!file) {
    std::fprintf(stderr, "cannot read script %.*s\n", static_cast<int>(path.size()), path.data());
    return 2;
  }
  auto claimed = claim_for_call();
  if (const int* ended = std::get_if<int>(&claimed)) {
    return *ended;
  }
  LinePrinter out;
  auto app = start(out, platform);
  if (!app) {
    return 1;
  }
  ScriptRun run(**app, out);
  // Line by line, as the file is read: neither the script nor a line is held whole.
  for (std::size_t number = 1; file.peek() != EOF; ++number) {
    run.line(file, number);
  }
  const bool all_ok = run.finish();
  (*app)->tasks->stop();
  return all_ok ? 0 : 1;
}

}  // namespace mirevast::shell
