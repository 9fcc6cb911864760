#pragma once
// The command edge's half of CommerceError: the failure the front end shows for it.

#include "commands/command_error.hpp"
#include "domains/commerce/commerce_error.hpp"

namespace mirevast::commerce {

// The user's German text; a write whose outcome is unknown carries "unconfirmed_write".
commands::CommandError to_failure(const CommerceError& error);

}  // namespace mirevast::commerce
