#include <memory>

#include "lib.hpp"
#include "platform/linux/libsecret_secret_store.hpp"

namespace mirevast {

std::expected<std::unique_ptr<App>, std::string> setup_app(std::shared_ptr<EventSink> events) {
  PlatformServices services;
  // The scope is resolved at the store's first use, not here.
  services.secrets = std::make_shared<platform::LibsecretSecretStore>();
  return setup_app_with(std::move(events), std::move(services));
}

}  // namespace mirevast
