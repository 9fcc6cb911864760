#pragma once
// Reading an argument that carries a secret (an API key, a token) without leaving a copy of it
// in the call's arguments.

#include <optional>
#include <string_view>

#include "commands/args.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::commands {

// A required text argument as a secret; the argument's own text in the call is overwritten and
// emptied. Missing or not a text: the same refusals as required_text.
Arg<platform::SecretText> take_secret_text(Call& call, std::string_view key);

// The same for an optional argument: missing or null is none.
Arg<std::optional<platform::SecretText>> take_optional_secret_text(Call& call,
                                                                   std::string_view key);

}  // namespace mirevast::commands
