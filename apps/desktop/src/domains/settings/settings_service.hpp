#pragma once
// The settings' own state for the whole run: the close-to-tray switch, which the window reads on
// every close and saving the general settings changes. Made once by the composition root from
// the stored value; reached as state.service<settings::SettingsService>().

#include <atomic>
#include <memory>

namespace mirevast::settings {

struct SettingsService {
  explicit SettingsService(bool close_to_tray = true)
      : minimize_to_tray(std::make_shared<std::atomic<bool>>(close_to_tray)) {}

  // Shared with the window, which may outlive the state while it closes.
  std::shared_ptr<std::atomic<bool>> minimize_to_tray;
};

}  // namespace mirevast::settings
