#pragma once
// Why the authentication service refused a new account, in the account commands' terms: its
// error code where it names a case the user can act on, the blocked-address marker anywhere in
// the body, else the service's own message.

#include <string_view>

#include "cloud/gotrue_error.hpp"
#include "domains/cloud_account/cloud_account_error.hpp"

namespace mirevast::cloud_account {

inline constexpr std::string_view kBlockedAddressMarker = "MIREVAST_ACCOUNT_BLOCKED";

// The first that matches: an existing account, a weak password, an address not accepted
// (exact codes); the marker; the mail rate limit; else the message ("Registrierung
// fehlgeschlagen." when there is none).
CloudAccountError sign_up_refusal(const cloud::GoTrueError& error, std::string_view body);

}  // namespace mirevast::cloud_account
