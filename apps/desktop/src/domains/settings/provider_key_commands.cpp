#include "domains/settings/provider_key_commands.hpp"

#include "base/record_json.hpp"
#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/secret_args.hpp"
#include "commands/secret_store_arg.hpp"
#include "domains/settings/credentials.hpp"
#include "platform/credential_error_text.hpp"

namespace mirevast::settings {

namespace {

constexpr auto kOwner = commands::Subsystem::core;

// "provider" as a text naming one of the key providers.
commands::Arg<std::string> key_provider(const commands::Call& call) {
  MIREVAST_TRY(const std::string provider, commands::required_text(call, "provider"));
  auto index = base::read_json_variant(Json(provider), kKeyProviders);
  if (!index) {
    return std::unexpected(commands::Failure::text(
        commands::argument_refusal("provider", commands::ArgFault::unknown_choice)));
  }
  return std::string(kKeyProviders[*index]);
}

// What every key command works on: the provider's name and the store.
struct KeyTarget {
  std::string provider;
  platform::SecretStore* store = nullptr;
};

commands::Arg<KeyTarget> key_target(const commands::Call& call) {
  MIREVAST_TRY(std::string provider, key_provider(call));
  MIREVAST_TRY(platform::SecretStore* const store, commands::secret_store(call));
  return KeyTarget{std::move(provider), store};
}

Json status_json(const settings::ProviderKeyStatus& status) {
  Json out = Json::object();
  out["provider"] = status.provider;
  out["configured"] = status.configured;
  out["last4"] = or_null(status.last4);
  out["keyringError"] =
      status.unreadable ? Json(platform::credential_error_text(*status.unreadable)) : Json(nullptr);
  return out;
}

Json status_of(const KeyTarget& target) {
  return status_json(settings::provider_key_status(*target.store, target.provider));
}

commands::Outcome get_provider_status(commands::Call& call) {
  MIREVAST_TRY(const KeyTarget target, key_target(call));
  return status_of(target);
}

// An empty key would show as configured while no provider could use it.
commands::Outcome empty_key_refusal() {
  return commands::refusal(commands::argument_refusal("apiKey", commands::ArgFault::empty));
}

commands::Outcome save_provider_api_key(commands::Call& call) {
  // Out of the arguments first, so that no refusal below leaves the key behind in the call.
  auto api_key = commands::take_secret_text(call, "apiKey");
  MIREVAST_TRY(const KeyTarget target, key_target(call));
  if (!api_key) {
    return std::unexpected(api_key.error());
  }
  if (api_key->empty()) {
    return empty_key_refusal();
  }
  auto stored = store_provider_api_key(*target.store, target.provider, *api_key);
  api_key->wipe();
  MIREVAST_TRY(stored);
  return status_of(target);
}

commands::Outcome delete_provider_api_key(commands::Call& call) {
  MIREVAST_TRY(const KeyTarget target, key_target(call));
  MIREVAST_TRY(remove_provider_api_key(*target.store, target.provider));
  return status_of(target);
}

// What the keyring was last found to be, for a page opened after it was told.
commands::Outcome get_keyring_state(commands::Call& call) {
  MIREVAST_TRY(platform::SecretStore* const store, commands::secret_store(call));
  return platform::keyring_state_json(store->keyring_state());
}

// The notice's "Entsperren": the unlock asked for at once, even after the user declined one.
commands::Outcome unlock_keyring(commands::Call& call) {
  MIREVAST_TRY(platform::SecretStore* const store, commands::secret_store(call));
  MIREVAST_TRY(store->unlock());
  return platform::keyring_state_json(store->keyring_state());
}

}  // namespace

void register_provider_key_commands(commands::CommandRegistry& registry) {
  // On the task pool, not on the caller's thread: a locked keyring waits for its unlock, and the
  // window's thread must go on drawing the page that says so.
  registry.add({"get_provider_status", commands::Kind::async, kOwner, false, get_provider_status});
  registry.add(
      {"save_provider_api_key", commands::Kind::async, kOwner, false, save_provider_api_key});
  registry.add(
      {"delete_provider_api_key", commands::Kind::async, kOwner, false, delete_provider_api_key});
  registry.add({"get_keyring_state", commands::Kind::sync, kOwner, false, get_keyring_state});
  registry.add({"unlock_keyring", commands::Kind::async, kOwner, false, unlock_keyring});
}

}  // namespace mirevast::settings
