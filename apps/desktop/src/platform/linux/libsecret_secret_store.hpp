#pragma once
// The credential store on Linux: the Secret Service (gnome-keyring, KWallet, …) through
// libsecret. Each entry is one item of the default collection with exactly two attributes,
// "service" (the credential scope) and "entry" (the entry name), so that
//   secret-tool lookup service <scope> entry <name>
// finds it. Calls are synchronous and safe from any thread; no secret is cached here.
//
// A locked keyring is asked to unlock, which shows the desktop's unlock prompt; the call waits
// for the user's answer at most `unlock_wait`, and callers that meet the keyring locked meanwhile
// share that one prompt and its answer. A prompt nobody answered in time stays for the user, and
// later callers wait for it in turn. A connection to a keyring service that went away is dropped
// at the next use, so a service that came back is used again without a restart.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <libsecret/secret.h>

#include "platform/secret_store.hpp"

namespace mirevast::platform {

class LibsecretSecretStore : public SecretStore {
 public:
  static constexpr std::chrono::milliseconds kLongestUnlockWait = std::chrono::minutes(2);

  // Entries under the service name that `service` answers at the first operation, not at
  // construction (resolving it may end the process). `application` names the items' schema.
  LibsecretSecretStore(std::string_view application, std::function<std::string()> service,
                       std::chrono::milliseconds unlock_wait = kLongestUnlockWait);
  // Entries under this service name.
  LibsecretSecretStore(std::string_view application, std::string service,
                       std::chrono::milliseconds unlock_wait = kLongestUnlockWait);

 protected:
  StoreResult<std::optional<SecretText>> read_entry(std::string_view entry) override;
  StoreResult<void> write_entry(std::string_view entry, const SecretText& secret) override;
  StoreResult<void> erase_entry(std::string_view entry) override;

 private:
  struct ItemsFree {
    void operator()(GList* items) const { g_list_free_full(items, g_object_unref); }
  };
  using ItemList = std::unique_ptr<GList, ItemsFree>;
  struct ServiceFree {
    void operator()(SecretService* service) const { g_object_unref(service); }
  };
  using Service = std::unique_ptr<SecretService, ServiceFree>;

  StoreResult<std::optional<SecretText>> read_once(std::string_view entry);
  StoreResult<void> write_once(std::string_view entry, const SecretText& secret);
  StoreResult<void> erase_once(std::string_view entry);

  // The entry's items, the first first, none when there is no entry; a locked one is unlocked
  // first, and no_access when it stays locked. libsecret's own lookup answers such an entry as
  // missing, which made a locked keyring look like a lost key.
  StoreResult<ItemList> find_items(std::string_view entry, SecretSearchFlags flags);
  // The default collection unlocked for a write into it.
  StoreResult<void> unlock_default_collection(SecretService* service, std::string_view entry);
  // The answer of the prompt out now, or of a new one; `answers_seen`: how many prompts were
  // answered when the caller found the objects locked, so that one answered since is not asked
  // again.
  StoreResult<void> unlock(SecretService* service, GList* objects, std::uint64_t answers_seen);
  std::uint64_t unlock_answers();

  const std::string& service();
  const SecretSchema* schema() const { return &schema_; }

  std::string schema_name_;
  SecretSchema schema_;
  std::function<std::string()> resolve_service_;
  std::once_flag resolved_;
  std::string service_;
  std::chrono::milliseconds unlock_wait_;

  // The prompts asked for and answered, shared with the thread that waits for a prompt's answer.
  struct Unlocks;
  std::shared_ptr<Unlocks> unlocks_;
};

}  // namespace mirevast::platform
