#pragma once
// Runs commands the way the front end does: by name through the dispatcher, on a task pool of
// its own, over an application state the test fills. Every command of the program is in its
// table, so a test meets a command exactly as registered. The state's runtime is the harness's
// own and its text recognition the real one.

#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "commands/registry.hpp"
#include "runtime/app_state.hpp"
#include "runtime/task_pool.hpp"

namespace mirevast::testing {

class CommandHarness {
 public:
  CommandHarness();

  runtime::AppState& state() { return state_; }
  // How a streaming command's "channel" argument becomes a channel; none by default.
  void set_channels(commands::ChannelFactory channels) { channels_ = std::move(channels); }
  const commands::CommandRegistry& registry() const { return registry_; }

  // The whole outcome; waits for an asynchronous command's answer.
  commands::Outcome outcome(std::string_view name, Json args = Json::object());

  // The answer, or the failure's value (the error object, or a refusal's text).
  Json call(std::string_view name, Json args = Json::object());

  // The answer's JSON text, or the failure's (a refusal's text unquoted).
  std::string text(std::string_view name, Json args = Json::object());

  // A synchronous command's outcome, which must arrive before the dispatch returns.
  std::optional<commands::Outcome> answered_during_dispatch(std::string_view name, Json args);

 private:
  commands::CommandRegistry registry_;
  runtime::AppState state_;
  commands::ChannelFactory channels_;
  runtime::TaskPool tasks_{2, 1};
};

}  // namespace mirevast::testing
