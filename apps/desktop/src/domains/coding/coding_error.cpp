#include "domains/coding/coding_error.hpp"

#include <array>
#include <cerrno>
#include <string_view>

#include "base/echoed_value.hpp"
#include "platform/beneath_folder.hpp"
#include "platform/file_error_text.hpp"

namespace mirevast::coding {

namespace {

struct NamedFileError {
  int error;
  std::string_view text;
};

constexpr std::array<NamedFileError, 5> kNamedFileErrors = {{
    {EACCES, "Keine Berechtigung"},
    {ENOSPC, "Kein Platz auf dem Datenträger"},
    {EROFS, "Nur lesbar"},
    {ENOENT, "Nicht vorhanden"},
    {EISDIR, "Ist ein Ordner"},
}};

std::string_view file_prefix(CodingError::Kind kind) {
  using Kind = CodingError::Kind;
  switch (kind) {
    case Kind::projects_root:
      return "Projektordner nicht anlegbar: ";
    case Kind::save_failed:
      return "Nicht speicherbar: ";
    case Kind::folder_failed:
      return "Ordner nicht anlegbar: ";
    case Kind::delete_failed:
      return "Nicht löschbar: ";
    case Kind::create_failed:
      return "Projekt nicht anlegbar: ";
    case Kind::start_file_failed:
      return "Startdatei nicht schreibbar: ";
    default:
      return "Nicht lesbar: ";
  }
}

bool is_file_failure(CodingError::Kind kind) {
  using Kind = CodingError::Kind;
  return kind == Kind::projects_root || kind == Kind::save_failed || kind == Kind::folder_failed ||
         kind == Kind::delete_failed || kind == Kind::create_failed ||
         kind == Kind::start_file_failed || kind == Kind::unreadable;
}

}  // namespace

CodingError coding_error(CodingError::Kind kind, std::string detail) {
  return {kind, std::move(detail)};
}

CodingError file_failure(CodingError::Kind kind, std::error_code code, std::string path) {
  return {kind, std::move(path), code};
}

CodingError coding_error(account::AccountError error) {
  return {CodingError::Kind::account, {}, {}, std::move(error)};
}

std::string file_error_words(std::error_code code) {
  if (code.category() == std::generic_category() || code.category() == std::system_category()) {
    for (const NamedFileError& named : kNamedFileErrors) {
      if (code.value() == named.error) {
        return std::string(named.text);
      }
    }
  }
  return platform::file_error_text(code);
}

std::string user_text(const CodingError& error) {
  using Kind = CodingError::Kind;
  if (is_file_failure(error.kind)) {
    // An entry that is no regular file is named by its path; a refusal without a system error
    // carries its own words.
    const std::string named = base::echoed_value(error.detail);
    if (platform::is_hard_linked_file(error.code)) {
      return std::string(file_prefix(error.kind)) + named +
             " hat einen weiteren Namen (harter Link) und bleibt unberührt";
    }
    const bool own_words = !error.code || platform::is_not_regular_file(error.code);
    return std::string(file_prefix(error.kind)) +
           (own_words ? named : file_error_words(error.code));
  }
  switch (error.kind) {
    case Kind::already_exists:
      return "„" + base::echoed_value(error.detail) + "“ gibt es hier schon.";
    case Kind::no_entry_file:
      return "Keine index.html — ohne Einstiegsdatei gibt es nichts anzuzeigen.";
    case Kind::finding_gone:
      return "Dieses Problem gibt es in den Dateien nicht mehr — nichts geändert.";
    case Kind::fix_not_applicable:
      return "Die Korrektur ließ sich nicht anwenden — nichts geändert.";
    case Kind::fix_would_create:
      return "Die Korrektur würde eine Datei anlegen statt eine zu ändern — nichts geändert.";
    case Kind::account:
      return error.account_cause ? account::describe(*error.account_cause) : std::string();
    default:
      return error.detail;
  }
}

std::string describe(const CodingError& error) {
  if (error.account_cause) {
    return "coding: " + account::describe(*error.account_cause);
  }
  if (error.code) {
    return "coding: " + user_text(error) + " (" + error.code.message() + ")";
  }
  return "coding: " + user_text(error);
}

}  // namespace mirevast::coding
