#pragma once
// The user's decisions about programs: allow or deny with capabilities, take an answer back,
// add a program of one's own and remove it again. Each change is audited at risk medium and
// answers the whole list, freshly refreshed. Releasing a shell to run commands may name folders
// it writes in besides its standard ones; a folder it may not write refuses the whole decision
// before anything is stored.

#include <sqlite3.h>

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domains/app_control/app_control_error.hpp"
#include "domains/app_control/programs/app_access_entry.hpp"
#include "domains/app_control/shell_reach.hpp"
#include "platform/program_lookup.hpp"

namespace mirevast::app_control {

struct AppDecisionInput {
  std::string app_key;
  bool allow = false;
  std::vector<std::string> capabilities;  // names; unknown ones are dropped
  // For the right to run commands: the folders, besides the standard ones, that the shell
  // writes in; none keeps those named before.
  std::optional<std::vector<std::string>> write_folders = std::nullopt;
};

using ProgramList = std::expected<std::vector<AppAccessEntry>, AppControlError>;

// `places` judge the folders named for a shell; without them (no home folder) none is taken.
ProgramList decide_program(sqlite3* db, platform::ProgramLookup* lookup,
                           const AppDecisionInput& input, const std::optional<ShellPlaces>& places);
ProgramList reset_program(sqlite3* db, platform::ProgramLookup* lookup, std::string_view key);
ProgramList add_custom_program(sqlite3* db, platform::ProgramLookup* lookup,
                               std::string_view display_name, std::string_view executable_path);
ProgramList remove_program(sqlite3* db, platform::ProgramLookup* lookup, std::string_view key);

}  // namespace mirevast::app_control
