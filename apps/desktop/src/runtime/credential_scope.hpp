#pragma once
// The service name under which every credential-store entry lives. A second installation (a
// test or demonstration setup) sets MIREVAST_CREDENTIAL_SCOPE so that it never reads or
// overwrites the credentials of the user's real installation.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace mirevast::runtime {

inline constexpr std::string_view kCredentialScopeVariable = "MIREVAST_CREDENTIAL_SCOPE";
inline constexpr std::size_t kLongestScopeSuffix = 64;

// The trimmed value, or the reason why it cannot be used as a scope.
std::expected<std::string, std::string> validate_scope_suffix(std::string_view value);

// No value: the identifier; a valid value: identifier + "." + the trimmed value; else the reason.
std::expected<std::string, std::string> resolve_credential_scope(
    std::string_view identifier, std::optional<std::string_view> value);

// The text the process stops with when the variable holds an unusable value.
std::string scope_refusal_message(std::string_view value, std::string_view reason);

// Resolved from the environment on the first call and the same text for the rest of the run.
// An unusable value ends the process here: falling back to the default scope would touch the
// real installation's secrets.
const std::string& credential_scope();

}  // namespace mirevast::runtime
