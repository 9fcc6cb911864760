/*
 * Picks a command failure in order: a cloud cause uses its own conversion, then the one shared by
 * linked accounts is tried, and user_text covers whatever that leaves unanswered.
 */
#include "domains/social/social_error_commands.hpp"

#include "commands/command.hpp"
#include "commands/to_failure.hpp"
#include "domains/settings/linked_account_error_commands.hpp"

namespace mirevast::social {

commands::CommandError to_failure(const SocialError& error) {
  if (error.kind == ErrorKind::cloud) {
    return commands::to_failure(*error.cloud_cause);
  }
  if (auto shared = settings::linked_account_failure(error)) {
    return *std::move(shared);
  }
  return commands::command_error(user_text(error));
}

}  // namespace mirevast::social
