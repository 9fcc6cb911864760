#pragma once
// The settings' own state for the whole run: the close-to-tray switch, which the window reads on
// every close and saving the general settings changes, and the platform's consent verifier.
// Made once by the composition root from the stored value; reached as
// state.service<settings::SettingsService>().

#include <atomic>
#include <memory>
#include <utility>

namespace mirevast::platform {
class ConsentVerifier;
}

namespace mirevast::settings {

struct SettingsService {
  explicit SettingsService(bool close_to_tray = true,
                           std::shared_ptr<platform::ConsentVerifier> verifier = nullptr)
      : minimize_to_tray(std::make_shared<std::atomic<bool>>(close_to_tray)),
        consent(std::move(verifier)) {}

  // Shared with the window, which may outlive the state while it closes.
  std::shared_ptr<std::atomic<bool>> minimize_to_tray;
  // Asks the user's consent for an action; none where the platform has no way to ask.
  std::shared_ptr<platform::ConsentVerifier> consent;
};

}  // namespace mirevast::settings
