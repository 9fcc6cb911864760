#pragma once
// The released-programs list in the table app_access. Every read of the whole list first writes
// the catalogue's rows with what the lookup finds on the machine now; the answers the user gave
// are never touched by that. No transaction: each statement stands on its own.

#include <sqlite3.h>

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"
#include "domains/app_control/programs/app_access_entry.hpp"
#include "platform/program_lookup.hpp"

namespace mirevast::app_control {

// Writes every catalogue entry in order; a failing statement ends it, the rows before stay.
std::expected<void, db::DbError> refresh_app_access(sqlite3* db, platform::ProgramLookup* lookup);

// Refresh, then every row by kind and display name (byte order).
std::expected<std::vector<AppAccessEntry>, db::DbError> load_app_access(
    sqlite3* db, platform::ProgramLookup* lookup);

// The row of exactly this key; no refresh.
std::expected<std::optional<AppAccessEntry>, db::DbError> get_app_access(sqlite3* db,
                                                                         std::string_view key);

// A key without a row changes nothing.
std::expected<void, db::DbError> mark_app_used(sqlite3* db, std::string_view key);

// Refresh, then whether no program has an answer yet.
std::expected<bool, db::DbError> needs_onboarding(sqlite3* db, platform::ProgramLookup* lookup);

// Stores allowed or denied with what of the requested the program supports (nothing when
// denied). The folders a released shell writes beyond its standard ones go with the right to run
// commands: forgotten when the decision leaves it out, replaced when `named_folders` is given,
// kept otherwise.
std::expected<void, db::DbError> decide_app_access(
    sqlite3* db, std::string_view key, AppStatus status,
    const std::vector<AppCapability>& requested,
    const std::optional<std::vector<std::string>>& named_folders);

// The folders the user named for the program's shell to write in; none for a key without a row.
std::expected<std::vector<std::string>, db::DbError> load_named_folders(sqlite3* db,
                                                                        std::string_view key);

// Back to not_asked for a built-in program, its named folders forgotten; false when no such row
// changed.
std::expected<bool, db::DbError> reset_app_access(sqlite3* db, std::string_view key);

// The file name without its last extension; a name whose only dot leads stays whole.
std::string program_file_stem(std::string_view executable_path);

// "custom." and the file name's stem, lower-cased, every other character than an ASCII letter
// or digit as "_", outer "_" removed.
std::string custom_app_key(std::string_view executable_path);

// The key the program is stored under. The same file again keeps its answer and takes the new
// name; another file whose key is taken gets the next free key with "_2", "_3", … so it never
// replaces a program added before.
std::expected<std::string, db::DbError> add_custom_app(sqlite3* db, std::string_view display_name,
                                                       std::string_view executable_path);

// False, without a statement, for a catalogue key; else whether a custom row was deleted.
std::expected<bool, db::DbError> remove_custom_app(sqlite3* db, std::string_view key);

}  // namespace mirevast::app_control
