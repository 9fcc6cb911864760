#pragma once
// The one error every front-end command answers with: a German message for the user and,
// for the few cases the front end must tell apart, a short machine-readable code. Domain code
// never builds one: the command edge turns a domain's error into it (to_failure).

#include <optional>
#include <string>

#include "base/json_fwd.hpp"

namespace mirevast::commands {

struct CommandError {
  std::string message;
  std::optional<std::string> code;

  bool operator==(const CommandError&) const = default;
};

CommandError command_error(std::string message, std::optional<std::string> code = std::nullopt);

// {"message": ..., "code": ...}; "code" is left out when there is none.
Json command_error_json(const CommandError& error);

}  // namespace mirevast::commands
