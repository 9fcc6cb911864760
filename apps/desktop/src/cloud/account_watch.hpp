#pragma once
// The credential store with an eye on the cloud session's entry: when a write or a removal
// changes whose session the entry holds (a sign-in, a sign-out, another account, a session the
// backend refused, an unreadable entry cleared), the callback hears of it once the store has
// done it. Every road that changes the account goes through the store, so every open page can be
// told at once, wherever the change was made. A refreshed session of the same account is no
// change.

#include <functional>
#include <memory>

#include "platform/secret_store.hpp"

namespace mirevast::cloud {

// Called on the thread that changed the entry, after the change.
using AccountChanged = std::function<void()>;

std::shared_ptr<platform::SecretStore> watch_signed_in_account(
    std::shared_ptr<platform::SecretStore> store, AccountChanged changed);

}  // namespace mirevast::cloud
