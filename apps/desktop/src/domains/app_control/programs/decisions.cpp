/*
 * Carries out a decision about a program and answers the refreshed list, or the error that stopped
 * it. A change runs in a fixed order: check the input, store it, write the audit entry, read the
 * list again. An audit entry of success therefore stands for a change that was already stored.
 * Deciding and resetting also refresh the table first, because they work on rows that the
 * catalogue may not have written yet.
 */
#include "domains/app_control/programs/decisions.hpp"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "domains/app_control/app_audit.hpp"
#include "domains/app_control/credential_path.hpp"
#include "domains/app_control/programs/app_access_store.hpp"
#include "logging/correlation.hpp"
#include "logging/logging.hpp"

namespace mirevast::app_control {

namespace {

constexpr std::string_view kLogTarget = "mirevast::app_control";

// Keeps order and repeats. If no name is known the list is empty, which does not stop the decision
// itself.
std::vector<AppCapability> known_capabilities(const std::vector<std::string>& names) {
  std::vector<AppCapability> capabilities;
  for (const std::string& name : names) {
    if (const auto capability = capability_from_name(name)) {
      capabilities.push_back(*capability);
    }
  }
  return capabilities;
}

// json_string adds the quotes as well as the escapes: shell.cmd gives {"app":"shell.cmd"}.
std::string app_details(std::string_view key) {
  return "{\"app\":" + json_string(key) + "}";
}

// Runs last, after the change and its audit entry, so an error from here does not mean that the
// change failed.
ProgramList fresh_list(sqlite3* db, platform::ProgramLookup* lookup) {
  return from_db(load_app_access(db, lookup));
}

AppControlError unknown_app(std::string_view key) {
  return app_control_error(action_error(ActionError::Kind::unknown_app, std::string(key)));
}

// The refusal of a reset that changed nothing, audited as denied before it is answered.
ProgramList refuse_reset(sqlite3* db, std::string_view key) {
  MIREVAST_TRY(const auto entry, from_db(get_app_access(db, key)));
  // A row that exists was found but could not be reset, and the refusal carries its display name;
  // without a row the key itself is reported as unknown.
  const AppControlError refusal =
      entry ? AppControlError{.kind = AppControlError::Kind::not_resettable,
                              .detail = entry->display_name}
            : unknown_app(key);
  const std::string details =
      "{\"app\":" + json_string(key) + ",\"refused\":" + json_string(user_text(refusal)) + "}";
  // If this entry cannot be written, the database error is answered in place of the refusal.
  MIREVAST_TRY(
      from_db(audit_decision(db, "app_control_reset", details, audit::AuditResult::denied)));
  return std::unexpected(refusal);
}

// The overload with an error code returns false where the other would throw, so a missing or
// unreachable path counts as no file. Links are followed; a folder is refused.
bool is_existing_file(std::string_view path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(std::filesystem::path(path), ignored);
}

// Each folder as it really lies, once; the first that the shell may not write refuses them all.
std::expected<std::vector<std::string>, AppControlError> checked_folders(
    const std::optional<ShellPlaces>& places, const std::vector<std::string>& named) {
  // Counts the folders as named, before repeats are dropped; exactly kMostNamedFolders still
  // passes.
  if (named.size() > kMostNamedFolders) {
    return std::unexpected(AppControlError{.kind = AppControlError::Kind::too_many_folders,
                                           .detail = std::to_string(kMostNamedFolders)});
  }
  std::vector<std::string> folders;
  for (const std::string& text : named) {
    // Tested inside the loop, so an empty list passes even without places and then replaces the
    // stored folders with none.
    if (!places) {
      return std::unexpected(
          AppControlError{.kind = AppControlError::Kind::not_a_folder, .detail = text});
    }
    MIREVAST_TRY(std::string folder, named_write_folder(*places, text));
    // Compared after named_write_folder, so two spellings that it turns into the same folder are
    // kept once, at the place of the first.
    if (std::ranges::find(folders, folder) == folders.end()) {
      folders.push_back(std::move(folder));
    }
  }
  return folders;
}

// The given name trimmed; else the file's stem as written; else "Programm".
std::string custom_display_name(std::string_view display_name, std::string_view path) {
  // A name of white space alone counts as not given: for /opt/tools/my.app.bin the program is then
  // called "my.app".
  const std::string_view trimmed = base::trim_white_space(display_name);
  if (!trimmed.empty()) {
    return std::string(trimmed);
  }
  std::string stem = program_file_stem(path);
  return stem.empty() ? std::string("Programm") : stem;
}

}  // namespace

ProgramList decide_program(sqlite3* db, platform::ProgramLookup* lookup,
                           const AppDecisionInput& input,
                           const std::optional<ShellPlaces>& places) {
  const auto flow = logging::start_correlation_flow(logging::CorrelationFlow::app_control);
  // Must stay a named local, so that the scope lasts until the function returns; an unnamed
  // temporary would end on this line.
  const logging::SpanScope in_flow(flow.span);
  logging::info(kLogTarget, "app control decision started",
                {{"correlation_id", flow.id.to_string()}});
  // get_app_access does not refresh, so without this a catalogue program that has no row yet would
  // be refused as unknown.
  MIREVAST_TRY(from_db(refresh_app_access(db, lookup)));
  MIREVAST_TRY(const auto entry, from_db(get_app_access(db, input.app_key)));
  if (!entry) {
    return std::unexpected(unknown_app(input.app_key));
  }
  const auto requested = known_capabilities(input.capabilities);
  const AppStatus status = input.allow ? AppStatus::allowed : AppStatus::denied;
  std::optional<std::vector<std::string>> folders;
  // Folders stay none when any of the three is missing, and decide_app_access then keeps or
  // forgets the stored ones by the decision itself. The check has to come before that call, so
  // that a refused folder leaves the earlier answer as it was.
  if (input.write_folders && input.allow && has_capability(requested, AppCapability::shell)) {
    MIREVAST_TRY(folders, checked_folders(places, *input.write_folders));
  }
  MIREVAST_TRY(from_db(decide_app_access(db, input.app_key, status, requested, folders)));
  // Records what was asked for, not what was stored: if launch and shell are requested for a
  // browser, both appear here, while the row gets launch alone. writeFolders appears just when
  // folders were checked, and holds them in their checked form.
  const std::string details =
      "{\"app\":" + json_string(input.app_key) + ",\"status\":\"" +
      std::string(status_name(status)) + "\",\"capabilities\":" + capabilities_to_json(requested) +
      (folders ? ",\"writeFolders\":" + Json(*folders).dump() : std::string()) + "}";
  MIREVAST_TRY(
      from_db(audit_decision(db, "app_control_decide", details, audit::AuditResult::success)));
  return fresh_list(db, lookup);
}

ProgramList reset_program(sqlite3* db, platform::ProgramLookup* lookup, std::string_view key) {
  MIREVAST_TRY(from_db(refresh_app_access(db, lookup)));
  MIREVAST_TRY(const bool changed, from_db(reset_app_access(db, key)));
  // False covers both a key without a row and a row that is not built in; refuse_reset tells them
  // apart.
  if (!changed) {
    return refuse_reset(db, key);
  }
  const std::string details = "{\"app\":" + json_string(key) + ",\"status\":\"not_asked\"}";
  MIREVAST_TRY(
      from_db(audit_decision(db, "app_control_reset", details, audit::AuditResult::success)));
  return fresh_list(db, lookup);
}

ProgramList add_custom_program(sqlite3* db, platform::ProgramLookup* lookup,
                               std::string_view display_name, std::string_view executable_path) {
  if (!is_existing_file(executable_path)) {
    return std::unexpected(AppControlError{.kind = AppControlError::Kind::not_executable,
                                           .detail = std::string(executable_path)});
  }
  // Comes after the file check, so a path that does not exist is reported as not_executable,
  // whatever area it lies in.
  if (is_credential_path(executable_path)) {
    return std::unexpected(app_control_error(
        action_error(ActionError::Kind::credential_area, std::string(executable_path))));
  }
  const std::string name = custom_display_name(display_name, executable_path);
  // The key must be taken from the store, not built from the path: a second, different file named
  // foo.bin is stored as custom.foo_2, and the audit entry has to name that row.
  MIREVAST_TRY(const std::string key, from_db(add_custom_app(db, name, executable_path)));
  MIREVAST_TRY(from_db(
      audit_decision(db, "app_control_add_custom", app_details(key), audit::AuditResult::success)));
  return fresh_list(db, lookup);
}

ProgramList remove_program(sqlite3* db, platform::ProgramLookup* lookup, std::string_view key) {
  MIREVAST_TRY(const bool removed, from_db(remove_custom_app(db, key)));
  // Catalogue keys and keys without a custom row get the same answer. Unlike a refused reset, this
  // writes no audit entry.
  if (!removed) {
    return std::unexpected(
        AppControlError{.kind = AppControlError::Kind::not_removable, .detail = std::string(key)});
  }
  MIREVAST_TRY(from_db(
      audit_decision(db, "app_control_remove", app_details(key), audit::AuditResult::success)));
  return fresh_list(db, lookup);
}

}  // namespace mirevast::app_control
