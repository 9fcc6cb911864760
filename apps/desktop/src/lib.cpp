#include "lib.hpp"

#include <filesystem>
#include <system_error>
#include <thread>

#include "app_dirs.hpp"
#include "build_info.hpp"
#include "commands/diagnostics_commands.hpp"
#include "commands/system_commands.hpp"
#include "logging.hpp"

namespace mirevast {

namespace {

constexpr std::string_view kTarget = "mirevast::lib";

std::size_t task_threads() {
  return std::max(2u, std::thread::hardware_concurrency());
}

std::expected<logging::LogGuard, std::string> start_logging() {
  auto dir = log_dir();
  if (!dir) {
    return std::unexpected(dir.error());
  }
  std::error_code ignored;
  std::filesystem::create_directories(*dir, ignored);  // opening the file decides
  auto guard = logging::init_logging(*dir);
  if (!guard) {
    return std::unexpected(guard.error());
  }
  logging::info(kTarget, "mirevast starting",
                {{"version", build_info::kVersion},
                 {"commit", build_info::kCommit},
                 {"dirty", build_info::kDirty}});
  return guard;
}

std::expected<std::filesystem::path, std::string> prepare_data_dir() {
  auto dir = data_dir();
  if (!dir) {
    return std::unexpected(dir.error());
  }
  std::error_code ec;
  std::filesystem::create_directories(*dir, ec);
  if (ec) {
    return std::unexpected(ec.message());
  }
  return *dir;
}

}  // namespace

void register_all_commands(commands::CommandRegistry& registry) {
  commands::register_system_commands(registry);
  commands::register_diagnostics_commands(registry);
}

std::expected<std::unique_ptr<App>, std::string> setup_app(std::shared_ptr<EventSink> events) {
  auto guard = start_logging();
  if (!guard) {
    return std::unexpected(guard.error());
  }
  auto dir = prepare_data_dir();
  if (!dir) {
    return std::unexpected(dir.error());
  }

  auto app = std::make_unique<App>();
  app->tasks = std::make_unique<TaskPool>(task_threads(), 4);
  register_all_commands(app->registry);

  app->state = std::make_unique<AppState>();
  app->state->data_dir = *dir;
  app->state->events = std::move(events);
  app->state->tasks = app->tasks.get();
  app->state->log_guard = std::move(*guard);
  return app;
}

}  // namespace mirevast
