/*
 * Builds command errors and their JSON form; readers must test whether "code" is present, since it
 * is not sent as null.
 */
#include "commands/command_error.hpp"

#include "base/json.hpp"

namespace mirevast::commands {

CommandError command_error(std::string message, std::optional<std::string> code) {
  return {std::move(message), std::move(code)};
}

Json command_error_json(const CommandError& error) {
  Json out = Json::object();
  out["message"] = error.message;
  if (error.code) {
    out["code"] = *error.code;
  }
  return out;
}

}  // namespace mirevast::commands
