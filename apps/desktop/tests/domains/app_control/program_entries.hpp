/*
 * Builds released-program entries in memory, so parser tests need neither a store nor installed
 * programs. The named helpers fix key, display name and kind, and pass the rest to program, which
 * fills in the rights and the path.
 */
#pragma once
// Released-programs lists for the parser's tests, as the store would answer them.

#include <string>
#include <vector>

#include "domains/app_control/programs/app_access_entry.hpp"

namespace mirevast::app_control {

inline AppAccessEntry program(std::string key, std::string name, AppKind kind,
                              AppStatus status = AppStatus::allowed,
                              std::vector<AppCapability> granted = {}, bool installed = true) {
  AppAccessEntry entry;
  entry.supported = supported_capabilities(key, installed);
  // An allowed entry with no rights listed gets everything its key supports, so an allowed entry
  // without rights can't be built this way unless the key supports none. With another status the
  // empty list stays empty.
  entry.capabilities = granted.empty() && status == AppStatus::allowed ? entry.supported : granted;
  // Moves the key away, so supported_capabilities has to read it before this line, and the path
  // below uses entry.app_key.
  entry.app_key = std::move(key);
  entry.display_name = std::move(name);
  entry.kind = kind;
  entry.status = status;
  entry.installed = installed;
  if (installed) {
    // Made up from the key, such as /usr/bin/browser.chrome; an entry that is not installed gets
    // no path.
    entry.executable_path = "/usr/bin/" + entry.app_key;
  }
  return entry;
}

inline AppAccessEntry chrome(AppStatus status = AppStatus::allowed) {
  return program("browser.chrome", "Google Chrome", AppKind::browser, status);
}
inline AppAccessEntry firefox(AppStatus status = AppStatus::allowed) {
  return program("browser.firefox", "Mozilla Firefox", AppKind::browser, status);
}
inline AppAccessEntry edge(AppStatus status = AppStatus::allowed) {
  return program("browser.edge", "Microsoft Edge", AppKind::browser, status);
}
inline AppAccessEntry file_manager(AppStatus status = AppStatus::allowed,
                                   std::vector<AppCapability> granted = {}) {
  return program("file_manager", "Datei-Explorer", AppKind::file_manager, status,
                 std::move(granted));
}
inline AppAccessEntry vscode(AppStatus status = AppStatus::allowed,
                             std::vector<AppCapability> granted = {}) {
  return program("vscode", "Visual Studio Code", AppKind::desktop_app, status, std::move(granted));
}

}  // namespace mirevast::app_control
