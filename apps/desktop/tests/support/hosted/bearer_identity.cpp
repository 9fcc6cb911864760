/*
 * Turns the Authorization header of a request into a user with its organisations, or into a 401
 * error. The token goes through AuthStore::account_for, and the organisations are looked up on
 * each call.
 */
#include "support/hosted/bearer_identity.hpp"

#include "support/hosted/account_tables.hpp"

namespace mirevast::testing::hosted {

std::optional<std::string> bearer_token(const httplib::Request& request) {
  static constexpr std::string_view kScheme = "Bearer ";
  const std::string header = request.get_header_value("Authorization");
  // The scheme is matched with its exact case and one space; "Bearer " with nothing after it
  // counts as no token.
  if (!header.starts_with(kScheme) || header.size() == kScheme.size()) {
    return std::nullopt;
  }
  return header.substr(kScheme.size());
}

std::expected<AuthenticatedUser, RestError> Identities::of(const httplib::Request& request) const {
  const auto token = bearer_token(request);
  if (!token) {
    return std::unexpected(RestError{401, "PGRST302", "Anonymous access is disabled", ""});
  }
  const auto account = auth_.account_for(*token);
  if (!account) {
    return std::unexpected(RestError{
        401, "PGRST301",
        account.error() == TokenProblem::expired ? "JWT expired" : "JWT could not be verified",
        ""});
  }
  return AuthenticatedUser{account->id, account->email, organizations_of(db_, account->id)};
}

}  // namespace mirevast::testing::hosted
