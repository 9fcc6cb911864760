#pragma once
// The one error of app control: a refusal or failure of an action, a refused decision about a
// program, or the database underneath.

#include <expected>
#include <optional>
#include <string>

#include "db/db_error.hpp"
#include "domains/app_control/action_error.hpp"

namespace mirevast::app_control {

struct AppControlError {
  enum class Kind {
    action,          // cause: the action's own error
    not_executable,  // detail: the path given for a program of the user's
    not_resettable,  // detail: the display name of a program the user added
    not_removable,   // detail: the key of a built-in program, or of none
    // A folder named for a released shell to write in; detail: the folder as named.
    not_a_folder,
    whole_home_folder,
    folder_outside_home,
    folder_starting_programs,  // it is, holds or lies in a place programs start from
    folder_of_settings,        // it is or lies in a dot-folder of the home folder or in ~/snap
    folder_with_credentials,   // it is, holds or lies in a closed place: the program's data, logs
    folder_of_program,         // it is, holds or lies in the program's own files
    too_many_folders,          // detail: the most there may be
    database,                  // detail: the engine's text, for the log
  };
  Kind kind;
  std::string detail = {};
  std::optional<ActionError> action = {};
};

AppControlError app_control_error(const db::DbError& error);
AppControlError app_control_error(ActionError error);

template <typename T>
std::expected<T, AppControlError> from_db(std::expected<T, db::DbError> result) {
  if (!result) {
    return std::unexpected(app_control_error(result.error()));
  }
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(*result);
  }
}

std::string describe(const AppControlError& error);

// The user's German text; a database failure has the shared text of the command edge.
std::string user_text(const AppControlError& error);

}  // namespace mirevast::app_control
