/*
 * Wraps a secret store and calls back when the session entry passes to another account, or to or
 * from none. Calls go on to the inner store, and entries other than the session get nothing more.
 * For the session entry, the holder is read before the change and compared with the one after it.
 * The callback runs inside the writing or erasing call, before that returns.
 */
#include "cloud/account_watch.hpp"

#include <optional>
#include <string>
#include <utility>

#include "base/try.hpp"
#include "cloud/cloud_session.hpp"
#include "cloud/session_store.hpp"

namespace mirevast::cloud {

namespace {

// Only these two fields decide whether the account changed; a session rewritten for the same user
// and email is no change, whatever else in it differs.
struct Holder {
  std::string user_id;
  std::string email;

  bool operator==(const Holder&) const = default;
};

// Whose session the secret holds; none for no entry or one that is no session.
std::optional<Holder> holder_of(const platform::SecretText* secret) {
  // A missing entry and an unreadable one look the same here, so erasing an unreadable session is
  // not told as a change.
  if (secret == nullptr) {
    return std::nullopt;
  }
  auto session = read_session_text(secret->view());
  if (!session) {
    return std::nullopt;
  }
  return Holder{std::move(session->user_id), std::move(session->email)};
}

class AccountWatchingStore : public platform::SecretStore {
 public:
  AccountWatchingStore(std::shared_ptr<platform::SecretStore> store, AccountChanged changed)
      : store_(std::move(store)), changed_(std::move(changed)) {}

  platform::KeyringState keyring_state() override { return store_->keyring_state(); }
  void user_asks_for_unlock() override { store_->user_asks_for_unlock(); }

 protected:
  platform::StoreResult<void> unlock_store() override { return store_->unlock(); }

  platform::StoreResult<std::optional<platform::SecretText>> read_entry(
      std::string_view entry) override {
    return store_->get(entry);
  }

  platform::StoreResult<void> write_entry(std::string_view entry,
                                          const platform::SecretText& secret) override {
    if (entry != kCloudSessionEntry) {
      return store_->set(entry, secret);
    }
    // Must be read before the write, which replaces the only record of the previous holder.
    const auto before = stored_holder();
    MIREVAST_TRY(store_->set(entry, secret));
    tell_if_changed(before, holder_of(&secret));
    return {};
  }

  platform::StoreResult<void> erase_entry(std::string_view entry) override {
    if (entry != kCloudSessionEntry) {
      return store_->remove(entry);
    }
    const auto before = stored_holder();
    MIREVAST_TRY(store_->remove(entry));
    tell_if_changed(before, std::nullopt);
    return {};
  }

 private:
  // None when the store could not say: the change is then told whatever it was.
  std::optional<std::optional<Holder>> stored_holder() {
    auto stored = store_->get(kCloudSessionEntry);
    if (!stored) {
      return std::nullopt;
    }
    // The outer optional says whether the store answered, the inner one whether a session was
    // there.
    return holder_of(*stored ? &**stored : nullptr);
  }

  void tell_if_changed(const std::optional<std::optional<Holder>>& before,
                       const std::optional<Holder>& after) const {
    // Nobody to A, A to B and A to nobody are told; A to A and nobody to nobody are not.
    if (!before || *before != after) {
      changed_();
    }
  }

  std::shared_ptr<platform::SecretStore> store_;
  AccountChanged changed_;
};

}  // namespace

std::shared_ptr<platform::SecretStore> watch_signed_in_account(
    std::shared_ptr<platform::SecretStore> store, AccountChanged changed) {
  return std::make_shared<AccountWatchingStore>(std::move(store), std::move(changed));
}

}  // namespace mirevast::cloud
