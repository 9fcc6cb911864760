/*
 * Files an account failure under the stage code "account": the shown words and their code come
 * from to_failure, the detail from describe.
 */
#include "domains/account/account_error_turn.hpp"

#include "domains/account/account_error_commands.hpp"

namespace mirevast::account {

turn::StageError stage_error(const AccountError& error) {
  commands::CommandError failure = to_failure(error);
  return {.code = turn::StageError::Code::account,
          .detail = describe(error),
          .words = std::move(failure.message),
          .words_code = std::move(failure.code)};
}

}  // namespace mirevast::account
