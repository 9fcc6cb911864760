#pragma once
// The user's decisions about programs: allow or deny with capabilities, take an answer back,
// add a program of one's own and remove it again. Each change is audited at risk medium and
// answers the whole list, freshly refreshed.

#include <sqlite3.h>

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "domains/app_control/app_control_error.hpp"
#include "domains/app_control/programs/app_access_entry.hpp"
#include "platform/program_lookup.hpp"

namespace mirevast::app_control {

struct AppDecisionInput {
  std::string app_key;
  bool allow = false;
  std::vector<std::string> capabilities;  // names; unknown ones are dropped
};

using ProgramList = std::expected<std::vector<AppAccessEntry>, AppControlError>;

ProgramList decide_program(sqlite3* db, platform::ProgramLookup* lookup,
                           const AppDecisionInput& input);
ProgramList reset_program(sqlite3* db, platform::ProgramLookup* lookup, std::string_view key);
ProgramList add_custom_program(sqlite3* db, platform::ProgramLookup* lookup,
                               std::string_view display_name, std::string_view executable_path);
ProgramList remove_program(sqlite3* db, platform::ProgramLookup* lookup, std::string_view key);

}  // namespace mirevast::app_control
