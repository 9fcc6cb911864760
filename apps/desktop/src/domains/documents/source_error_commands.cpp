#include "domains/documents/source_error_commands.hpp"

namespace mirevast::documents {

commands::CommandError to_failure(const SourceError& error) {
  return commands::command_error(describe(error));
}

}  // namespace mirevast::documents
