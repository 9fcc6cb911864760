/*
 * Keeps the command specs in buckets by name length and runs the one a call names. Registration
 * checks each spec and aborts the process on a bad one, so dispatch can use a found spec without
 * testing its handler. Registration has to be finished before the first dispatch: queued tasks
 * hold pointers into the buckets, and a later add can move a bucket's elements.
 */
#include "commands/registry.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include <fmt/format.h>

#include "logging/logging.hpp"
#include "platform/secret_store.hpp"
#include "runtime/app_state.hpp"
#include "runtime/task_pool.hpp"

namespace mirevast::commands {

namespace {

// Digits are refused as well, so "load_page2" fails, while a doubled underscore inside a name
// passes.
bool is_snake_case(std::string_view name) {
  if (name.empty() || name.front() == '_' || name.back() == '_') {
    return false;
  }
  for (char c : name) {
    if (!((c >= 'a' && c <= 'z') || c == '_')) {
      return false;
    }
  }
  return true;
}

// The name is a view that need not end in a zero byte, so it is printed with its length.
[[noreturn]] void bad_registration(std::string_view name, const char* why) {
  std::fprintf(stderr, "command table: %.*s %s\n", static_cast<int>(name.size()), name.data(), why);
  std::abort();
}

constexpr std::string_view kAbortedText =
    "Der Befehl wurde unerwartet abgebrochen. Bitte versuche es erneut.";

// A body that throws must still settle the front end's promise.
Outcome run_guarded(const CommandSpec& spec, Call& call) {
  // A failure the handler returns passes through unchanged. Only a throw reaches the general text
  // below, and the exception's own words go to the log, not into the answer.
  try {
    return spec.handler(call);
  } catch (const std::exception& e) {
    logging::error("mirevast::commands", "command aborted",
                   {{"command", std::string(spec.name)}, {"error", e.what()}});
  } catch (...) {
    logging::error("mirevast::commands", "command aborted", {{"command", std::string(spec.name)}});
  }
  return std::unexpected(Failure(command_error(std::string(kAbortedText))));
}

}  // namespace

void CommandRegistry::add(CommandSpec spec) {
  if (spec.name.size() < kShortestName || spec.name.size() > kLongestName) {
    bad_registration(spec.name, "has a length outside 10..38");
  }
  if (!is_snake_case(spec.name)) {
    bad_registration(spec.name, "is not snake_case");
  }
  if (find(spec.name) != nullptr) {
    bad_registration(spec.name, "is registered twice");
  }
  if (!spec.handler) {
    bad_registration(spec.name, "has no handler");
  }
  // The spec holds a view of its name, not a copy, so the name's text must live as long as the
  // table; a string literal does.
  by_length_[spec.name.size()].push_back(std::move(spec));
}

const CommandSpec* CommandRegistry::find(std::string_view name) const {
  // The array has 39 slots, 0 to 38, so a 39-byte name would index past its end without this test.
  if (name.size() < kShortestName || name.size() > kLongestName) {
    return nullptr;
  }
  for (const CommandSpec& spec : by_length_[name.size()]) {
    if (spec.name == name) {
      return &spec;
    }
  }
  return nullptr;
}

void CommandRegistry::ask_for_keyring_in(std::string_view name) {
  if (name.size() >= kShortestName && name.size() <= kLongestName) {
    for (CommandSpec& spec : by_length_[name.size()]) {
      if (spec.name == name) {
        spec.asks_for_keyring = true;
        return;
      }
    }
  }
  bad_registration(name, "is not registered");
}

// Ordered by name length, then by registration; the pointers hold until the next add.
std::vector<const CommandSpec*> CommandRegistry::all() const {
  std::vector<const CommandSpec*> out;
  for (const auto& bucket : by_length_) {
    for (const CommandSpec& spec : bucket) {
      out.push_back(&spec);
    }
  }
  return out;
}

std::string not_found_text(std::string_view name) {
  return fmt::format("Command {} not found", name);
}

bool dispatch_command(const CommandRegistry& registry, runtime::TaskPool& pool, Call call,
                      Responder respond) {
  const CommandSpec* spec = registry.find(call.name);
  if (spec == nullptr) {
    return false;
  }
  call.name = spec->name;  // the table's copy outlives the caller's text
  // Comes before the handler is run or queued, so the renewed request is in place when the handler
  // wants its key.
  if (spec->asks_for_keyring && call.state != nullptr && call.state->secrets) {
    call.state->secrets->user_asks_for_unlock();
  }
  if (spec->kind == Kind::sync) {
    respond(run_guarded(*spec, call));
    return true;
  }
  if (spec->kind == Kind::async_no_data) {
    // Nothing of the request travels into the task.
    call.args = nlohmann::json::object();
    call.channels = nullptr;
  }
  // The call and the responder move into the task because this function returns before it runs;
  // the spec is only pointed to, so the registry must outlive the pool's tasks.
  pool.spawn([spec, call = std::move(call), respond = std::move(respond)]() mutable {
    respond(run_guarded(*spec, call));
  });
  return true;
}

}  // namespace mirevast::commands
