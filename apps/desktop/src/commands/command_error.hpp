#pragma once
// The one error every front-end command answers with: a German message for the user and,
// for the few cases the front end must tell apart, a short machine-readable code.

#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"

namespace mirevast::commands {

struct CommandError {
  std::string message;
  std::optional<std::string> code;

  bool operator==(const CommandError&) const = default;
};

inline constexpr std::string_view kDatabaseErrorText = "Datenbankfehler. Bitte versuche es erneut.";
inline constexpr std::string_view kCredentialErrorText =
    "Zugriff auf den Windows Credential Manager fehlgeschlagen.";

CommandError new_command_error(std::string message);
CommandError with_error_code(std::string message, std::string code);

// {"message": ..., "code": ...}; "code" is left out when there is none.
Json serialize_command_error(const CommandError& error);
// The failure value handed to the shell for the front end.
Json into_invoke_error(CommandError error);

// Log the lower error (its display text) at error level and answer the fixed German text;
// the underlying text never reaches the user.
CommandError map_database_error(std::string_view display_text);
CommandError map_credential_error(std::string_view display_text);

CommandError default_write_refused_code(CommandError error);
CommandError flag_unconfirmed_write(CommandError error);

}  // namespace mirevast::commands
