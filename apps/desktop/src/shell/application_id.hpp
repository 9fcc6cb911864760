#pragma once
// The name under which the running program of a profile is found on the session bus. A second
// installation with its own credential scope (a test, a demonstration) is a separate program,
// and so is every profile (data folder) but the default one, which keeps the plain identifier.

#include <optional>
#include <string>
#include <string_view>

namespace mirevast::shell {

// The identifier; then ".scope_" and the scope's letters, digits and underscores ("-" and
// anything else become "_"), and ".profile_" and the profile's name (runtime::named_profile).
std::string application_id(std::optional<std::string_view> credential_scope_value,
                           const std::optional<std::string>& profile = std::nullopt);

}  // namespace mirevast::shell
