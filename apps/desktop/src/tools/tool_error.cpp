/*
 * Turns a database failure into a tool's error, keeping the raw database message as log detail.
 */
#include "tools/tool_error.hpp"

#include "commands/to_failure.hpp"

namespace mirevast::tools {

ToolError tool_error(const db::DbError& error) {
  commands::CommandError failure = commands::database_failure(error.message);
  return {std::move(failure.message), std::move(failure.code), error.message};
}

}  // namespace mirevast::tools
