#pragma once
// The tool edge's half of AccountError: the failure the agent's model reads for it, worded as
// the command edge words it for the front end; other domains' tools that read the account use it.

#include "domains/account/account_error.hpp"
#include "tools/tool_error.hpp"

namespace mirevast::account {

tools::ToolError tool_error(const AccountError& error);

}  // namespace mirevast::account
