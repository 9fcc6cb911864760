#pragma once
// The one record of long-lived objects every layer shares: the engines' handles. Built once by
// the start-up; the parts that change after that sit behind a lock or an atomic. A domain's own
// state is no member here: it lives in the domain's service, reached as
// state.service<voice::VoiceService>().

#include <filesystem>
#include <memory>

#include "ai_diru/registry.hpp"
#include "logging/logging.hpp"
#include "runtime/events.hpp"
#include "runtime/runtime_mode.hpp"
#include "runtime/service_slots.hpp"

namespace mirevast::platform {
class PdfReader;
class SecretStore;
class UrlOpener;
}  // namespace mirevast::platform
namespace mirevast::db {
class Pool;
}

namespace mirevast::runtime {

class TaskPool;

// The platform services that more than one layer uses, made once by the platform layer. A
// service that one domain alone uses is no member here: that domain's service holds it.
struct PlatformServices {
  // Opens addresses in the desktop's default programs; none where the shell has no desktop.
  std::shared_ptr<platform::UrlOpener> opener;
  // Reads PDF files: their text layer and what their pages draw. Never absent where documents
  // are read: without its module every read reports the reading missing.
  std::shared_ptr<platform::PdfReader> pdf;
};

struct AppState {
  // Every storage function takes a connection from it for one statement or one transaction.
  std::shared_ptr<db::Pool> pool;
  std::filesystem::path data_dir;
  // The program's mode, which decides whether local business writes pass. A test that drives
  // those writes in process names the mode it exercises.
  RuntimeMode runtime_mode = built_runtime_mode();
  // Exactly "ollama", "openai" and "anthropic"; none is contacted at start-up.
  ai::ProviderRegistry providers;
  std::shared_ptr<EventSink> events;
  TaskPool* tasks = nullptr;
  // The operating system's credential store; every secret of the system lives there.
  std::shared_ptr<platform::SecretStore> secrets;
  PlatformServices platform;
  logging::LogGuard log_guard;
  // Last, so that the services go first, while the engines they use are still there.
  ServiceSlots services;

  template <class Service>
  Service& service() const {
    return services.get<Service>();
  }
};

}  // namespace mirevast::runtime
