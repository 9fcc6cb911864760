#pragma once
// The one error of the coding projects: a name or path the guard refused, a file operation that
// failed (with the operating system's error), a project that already exists or has no entry
// page, a site requirement or a fix that was refused, or an account that could not be resolved.

#include <expected>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>

#include "domains/account/account_error.hpp"

namespace mirevast::coding {

struct CodingError {
  enum class Kind {
    path_refused,        // detail: the guard's whole message
    projects_root,       // code: the projects folder could not be created
    save_failed,         // code; detail: the path when it is no regular file
    folder_failed,       // code: the folders of a file could not be created
    delete_failed,       // code
    create_failed,       // code: the project folder could not be created
    start_file_failed,   // code: the entry page of a new project could not be written
    unreadable,          // code; detail: the path when it is no regular file, or why
    already_exists,      // detail: the trimmed project name
    no_entry_file,       // the preview has no index.html
    requirement,         // detail: the requirement's German refusal
    finding_gone,        // the finding to fix is no longer produced
    fix_manual,          // detail: the hand-made fix's hint
    fix_not_applicable,  // the fix did not fit the file
    fix_would_create,    // the fix's file is not an existing regular file
    account,             // cause: the scope could not be resolved
  };
  Kind kind;
  std::string detail = {};
  std::error_code code = {};
  std::optional<account::AccountError> account_cause = {};
};

CodingError coding_error(CodingError::Kind kind, std::string detail = {});
// A failed file operation; a path is named only for an entry that is no regular file.
CodingError file_failure(CodingError::Kind kind, std::error_code code, std::string path = {});
CodingError coding_error(account::AccountError error);

template <typename T>
std::expected<T, CodingError> from_account(std::expected<T, account::AccountError> result) {
  if (!result) {
    return std::unexpected(coding_error(std::move(result).error()));
  }
  return std::move(*result);
}

// The German text of a file system error: the common cases named, the system's text otherwise.
std::string file_error_words(std::error_code code);

// The user's German text; for an account failure, the account's own text is chosen at the edge.
std::string user_text(const CodingError& error);

std::string describe(const CodingError& error);

}  // namespace mirevast::coding
