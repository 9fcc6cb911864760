#pragma once
// The start-up shared by every shell: logging, the data folder, the start-up jobs and the
// application state. A failure here ends the process with "Failed to setup app: <text>".

#include <expected>
#include <memory>
#include <string>

#include "commands/registry.hpp"
#include "state.hpp"
#include "task_pool.hpp"

namespace mirevast {

// Everything a running shell holds: the runtime, the command table and the state.
struct App {
  std::unique_ptr<TaskPool> tasks;
  commands::CommandRegistry registry;
  std::unique_ptr<AppState> state;
};

// The platform layer's implementations the start-up puts into the state.
struct PlatformServices {
  std::shared_ptr<platform::SecretStore> secrets;
};

std::expected<std::unique_ptr<App>, std::string> setup_app_with(std::shared_ptr<EventSink> events,
                                                                PlatformServices services);

// setup_app_with the Linux platform layer. Defined by the shell, which links that layer; the
// core itself stays free of platform libraries.
std::expected<std::unique_ptr<App>, std::string> setup_app(std::shared_ptr<EventSink> events);

// Every domain's register_<domain>_commands, in one place.
void register_all_commands(commands::CommandRegistry& registry);

}  // namespace mirevast
