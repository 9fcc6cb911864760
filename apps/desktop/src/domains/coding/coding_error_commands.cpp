#include "domains/coding/coding_error_commands.hpp"

#include "domains/account/account_error_commands.hpp"

namespace mirevast::coding {

commands::CommandError to_failure(const CodingError& error) {
  if (error.kind == CodingError::Kind::account && error.account_cause) {
    return account::to_failure(*error.account_cause);
  }
  return commands::command_error(user_text(error));
}

}  // namespace mirevast::coding
