#pragma once
// The last step of every sign-in that produced a session (password, registration, shop
// customer): the account's state decides whether it may stand. A blocked account's new session
// is ended at the service and any stored session removed; an account whose state cannot be read
// is refused too, and nothing is stored; otherwise the session becomes the signed-in one.
//
//   std::expected<SignedInAccount, CloudAccountError> finish_account_sign_in(
//       runtime::AppState& state, const cloud::CloudSettings& settings,
//       cloud::CloudSession session);

#include <expected>
#include <optional>
#include <string>

#include "base/json.hpp"
#include "cloud/cloud_session.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/cloud_account/cloud_account_error.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::cloud_account {

// What the front end learns of a successful sign-in.
struct SignedInAccount {
  std::string email;
  std::optional<std::string> display_name;  // no sign-in knows one yet
};

// {"email": …, "displayName": … or null}
Json signed_in_account_json(const SignedInAccount& account);

// Takes the session over: it is either stored or dropped. Refusals: "account_suspended" for a
// blocked account, "network_error" when its state cannot be read; a failed store write answers
// the session store's error.
std::expected<SignedInAccount, CloudAccountError> finish_account_sign_in(
    runtime::AppState& state, const cloud::CloudSettings& settings, cloud::CloudSession session);

}  // namespace mirevast::cloud_account
