#pragma once
// The name under which the running instance is found on the session bus. A second installation
// with its own credential scope (a test, a demonstration) is a separate instance.

#include <optional>
#include <string>
#include <string_view>

namespace mirevast::shell {

// The identifier, or the identifier with ".scope_" and the scope's letters, digits and
// underscores ("-" and anything else become "_").
std::string application_id(std::optional<std::string_view> credential_scope_value);

}  // namespace mirevast::shell
