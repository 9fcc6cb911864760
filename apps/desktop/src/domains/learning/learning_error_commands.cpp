/*
 * Turns a LearningError into the command's failure: the database kind passes its detail on,
 * not_found gives the fixed kNotThisAccount text.
 */
#include "domains/learning/learning_error_commands.hpp"

#include "commands/to_failure.hpp"

namespace mirevast::learning {

commands::CommandError to_failure(const LearningError& error) {
  if (error.kind == LearningError::Kind::database) {
    return commands::database_failure(error.detail);
  }
  return commands::command_error(std::string(kNotThisAccount));
}

}  // namespace mirevast::learning
