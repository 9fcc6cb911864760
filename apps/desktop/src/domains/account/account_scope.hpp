#pragma once
// Whose records the current request reads and writes: "local" without a cloud account in use,
// "cloud:" and the organisation id of the signed-in account otherwise. Resolved afresh for
// every request, so signing in or out takes effect with the next one.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "domains/account/account_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::account {

inline constexpr std::string_view kLocalScope = "local";

// "cloud:" and the trimmed id, or "local" when the id is absent or blank.
std::string scope_for(std::optional<std::string_view> organization_id);

// The trimmed scope; refuses an empty text and the marker of rows without owner.
std::expected<std::string, AccountError> check_owned_scope(std::string_view scope);

// The user id of the stored "cloud_session" entry when it holds a complete session; the
// credential store's failure is passed on, so a signed-in user is never taken for local.
std::expected<std::optional<std::string>, AccountError> stored_session_user(
    runtime::AppState& state);

// The scope of the current session. A stored session needs the account's organisation, which
// only the hosted backend knows; without it the scope is refused rather than guessed.
std::expected<std::string, AccountError> session_account_scope(runtime::AppState& state);

}  // namespace mirevast::account
