#pragma once
// The credential store on Linux: the Secret Service (gnome-keyring, KWallet, …) through
// libsecret. Each entry is one item of the default collection with exactly two attributes,
// "service" (the credential scope) and "entry" (the entry name), so that
//   secret-tool lookup service <scope> entry <name>
// finds it. Calls are synchronous and safe from any thread; no secret is cached here.

#include <optional>
#include <string>

#include "platform/secret_store.hpp"

namespace mirevast::platform {

class LibsecretSecretStore : public SecretStore {
 public:
  // Entries under credential_scope(), resolved at the first operation, not at construction.
  LibsecretSecretStore() = default;
  // Entries under this service name.
  explicit LibsecretSecretStore(std::string service);

 protected:
  StoreResult<std::optional<SecretText>> read_entry(std::string_view entry) override;
  StoreResult<void> write_entry(std::string_view entry, const SecretText& secret) override;
  StoreResult<void> erase_entry(std::string_view entry) override;

 private:
  const std::string& service() const;

  std::optional<std::string> service_;
};

}  // namespace mirevast::platform
