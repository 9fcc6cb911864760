#include "commands/command_error.hpp"

#include "logging/logging.hpp"

namespace mirevast::commands {

CommandError new_command_error(std::string message) {
  return {std::move(message), std::nullopt};
}

CommandError with_error_code(std::string message, std::string code) {
  return {std::move(message), std::move(code)};
}

Json serialize_command_error(const CommandError& error) {
  Json out;
  out["message"] = error.message;
  if (error.code) {
    out["code"] = *error.code;
  }
  return out;
}

Json into_invoke_error(CommandError error) {
  // Two texts always serialise; the object form is built directly.
  Json out = Json::object();
  out["message"] = std::move(error.message);
  if (error.code) {
    out["code"] = std::move(*error.code);
  }
  return out;
}

CommandError map_database_error(std::string_view display_text) {
  logging::error("mirevast::error", "database error", {{"error", std::string(display_text)}});
  return new_command_error(std::string(kDatabaseErrorText));
}

CommandError map_credential_error(std::string_view display_text) {
  logging::error("mirevast::error", "credential store error",
                 {{"error", std::string(display_text)}});
  return new_command_error(std::string(kCredentialErrorText));
}

CommandError default_write_refused_code(CommandError error) {
  if (!error.code) {
    error.code = "write_refused";
  }
  return error;
}

CommandError flag_unconfirmed_write(CommandError error) {
  if (error.message.find("Cloud nicht erreichbar") != std::string::npos) {
    error.code = "unconfirmed_write";
  }
  return error;
}

}  // namespace mirevast::commands
