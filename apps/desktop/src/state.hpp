#pragma once
// The one record of long-lived objects every command and background task shares. Built once by
// the start-up; the parts that change after that sit behind a lock or an atomic.

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "events.hpp"
#include "logging.hpp"

namespace mirevast {

class TaskPool;

struct AppState {
  std::filesystem::path data_dir;
  std::shared_ptr<std::atomic<bool>> minimize_to_tray = std::make_shared<std::atomic<bool>>(true);
  std::mutex lookup_mutex;
  std::map<std::string, std::string> lookup;
  std::shared_ptr<EventSink> events;
  TaskPool* tasks = nullptr;
  logging::LogGuard log_guard;
};

}  // namespace mirevast
