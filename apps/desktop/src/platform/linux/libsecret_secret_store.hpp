#pragma once
// The credential store on Linux: the Secret Service (gnome-keyring, KWallet, …) through
// libsecret. Each entry is one item of the default collection with exactly two attributes,
// "service" (the credential scope) and "entry" (the entry name), so that
//   secret-tool lookup service <scope> entry <name>
// finds it. Calls are synchronous and safe from any thread; no secret is cached here.

#include <functional>
#include <string>
#include <string_view>

#include <libsecret/secret.h>

#include <memory>
#include <mutex>

#include "platform/secret_store.hpp"

namespace mirevast::platform {

class LibsecretSecretStore : public SecretStore {
 public:
  // Entries under the service name that `service` answers at the first operation, not at
  // construction (resolving it may end the process). `application` names the items' schema.
  LibsecretSecretStore(std::string_view application, std::function<std::string()> service);
  // Entries under this service name.
  LibsecretSecretStore(std::string_view application, std::string service);

 protected:
  StoreResult<std::optional<SecretText>> read_entry(std::string_view entry) override;
  StoreResult<void> write_entry(std::string_view entry, const SecretText& secret) override;
  StoreResult<void> erase_entry(std::string_view entry) override;

 private:
  // The entry's items, the first first, none when there is no entry; no_access when an item lies
  // in a locked keyring that the asked-for unlock left locked. libsecret's own lookup answers
  // such an entry as missing, which made a locked keyring look like a lost key.
  struct ItemsFree {
    void operator()(GList* items) const { g_list_free_full(items, g_object_unref); }
  };
  using ItemList = std::unique_ptr<GList, ItemsFree>;
  StoreResult<ItemList> find_items(std::string_view entry, SecretSearchFlags flags);

  const std::string& service();
  const SecretSchema* schema() const { return &schema_; }

  std::string schema_name_;
  SecretSchema schema_;
  std::function<std::string()> resolve_service_;
  std::once_flag resolved_;
  std::string service_;
};

}  // namespace mirevast::platform
