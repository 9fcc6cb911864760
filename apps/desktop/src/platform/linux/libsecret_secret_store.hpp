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
// later callers wait for it in turn. A declined prompt is the user's answer: callers that meet the
// lock afterwards are refused at once, without a prompt, until the user asks again
// (user_asks_for_unlock, unlock) or the keyring is unlocked. From the first time the keyring is
// found locked or away, the Secret Service is watched: an unlock made elsewhere ends the wait at
// once, and a service that comes back is told. A connection to a keyring service that went away
// is dropped at the next use, so a service that came back is used again without a restart.
//
// The prompt is never dismissed from here: gnome-keyring 42 aborts when a prompt it shows is
// dismissed (its unlock queue asserts), and the user's keyring would be gone. A prompt the wait
// no longer needs stays until the user closes it; its answer then changes nothing.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <libsecret/secret.h>

#include "platform/linux/secret_service_watch.hpp"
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

  void user_asks_for_unlock() override;

 protected:
  StoreResult<std::optional<SecretText>> read_entry(std::string_view entry) override;
  StoreResult<void> write_entry(std::string_view entry, const SecretText& secret) override;
  StoreResult<void> erase_entry(std::string_view entry) override;
  StoreResult<void> unlock_store() override;
  std::optional<KeyringState> held_state() override;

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
  StoreResult<void> await_unlock(SecretService* service, GList* objects,
                                 std::uint64_t answers_seen);
  std::uint64_t unlock_answers();
  // The keyring was found open: a declined unlock no longer holds.
  void found_open();

  // From the first lock or absence met on: the watch's news of the service.
  template <typename T>
  StoreResult<T> watched(StoreResult<T> result);
  void watch_keyring();
  void seen(const SecretServiceSeen& seen);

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

  std::once_flag watching_;
  std::unique_ptr<SecretServiceWatch> watch_;  // last: its thread tells this store
};

}  // namespace mirevast::platform
