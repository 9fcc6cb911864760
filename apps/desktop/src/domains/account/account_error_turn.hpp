#pragma once
// The account's errors in the terms of a chat turn's frame, worded as the account's commands
// word them: a stage of another domain, or the part running the turn, shows them without
// knowing the account domain.

#include "domains/account/account_error.hpp"
#include "turn/stage_error.hpp"

namespace mirevast::account {

turn::StageError stage_error(const AccountError& error);

}  // namespace mirevast::account
