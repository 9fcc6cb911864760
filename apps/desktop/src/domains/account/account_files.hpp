#pragma once
// An account's files in the managed folders: removing one, and noting on the caller's
// transaction every file that has to go, so that the rows and the notes commit together and
// the files are removed after the commit (finish_pending_removals).

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "db/db_error.hpp"

namespace mirevast::account {

// A missing file counts as removed; a folder that is no managed folder, or a path the
// managed-file check refuses, is never touched and fails with the refusal text; other failures
// carry the operating system's text.
std::expected<void, std::string> remove_account_file(const std::filesystem::path& data_dir,
                                                     std::string_view managed_dir,
                                                     std::string_view stored_path);

// "<managed folder>/<file name>" of an existing managed file with a UTF-8 name, else none.
std::optional<std::string> managed_file_note(const std::filesystem::path& data_dir,
                                             std::string_view managed_dir,
                                             std::string_view stored_path);

// One note in pending_file_removals; a file already noted stays noted once.
std::expected<void, db::DbError> note_file_removal(sqlite3* db, std::string_view scope,
                                                   std::string_view managed_dir,
                                                   std::string_view note_path);

// Deletes the account's documents (all but its bank statements' originals when business
// records are kept) and notes their originals, its invoice and statement files (unless kept)
// and its exports. Must run inside the caller's transaction.
std::expected<void, db::DbError> note_account_files(sqlite3* db,
                                                    const std::filesystem::path& data_dir,
                                                    std::string_view scope,
                                                    bool keep_business_records);

// Entries of "exports" named "mirevast-export-" but neither "…-lokal-" nor "…-konto-".
std::uint64_t count_unattributed_exports(const std::filesystem::path& data_dir);

}  // namespace mirevast::account
