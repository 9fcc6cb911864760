/*
 * Registers the commands that store, list and clear client errors and two that tell what this
 * build is. The log commands first resolve the data folder and then work on the log in it; a
 * failing step wrapped in MIREVAST_TRY ends the command there. Report text is redacted before it
 * enters the record, so the append sees only cleaned text. The build commands use compiled-in
 * values and take no arguments.
 */
#include "domains/diagnostics/diagnostics_commands.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "base/rfc3339_time.hpp"
#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/data_folder_arg.hpp"
#include "domains/diagnostics/client_error_log.hpp"
#include "domains/diagnostics/diagnostic_redaction.hpp"
#include "domains/diagnostics/diagnostics_error_commands.hpp"
#include "runtime/app_state.hpp"
#include "runtime/build_info.hpp"
#include "runtime/runtime_mode.hpp"

namespace mirevast::diagnostics {

namespace {

constexpr auto kOwner = commands::Subsystem::core;

constexpr std::string_view kDataDirUnknown = "Der Datenordner ist unbekannt.";

std::string now_rfc3339() {
  using namespace std::chrono;
  // system_clock ticks differ between platforms; the cast gives format_utc the same time type
  // everywhere.
  return base::format_utc(time_point_cast<nanoseconds>(system_clock::now()));
}

// Arguments and folder are all checked before the record is built, so a bad call writes nothing.
// Only the label may be absent.
commands::Outcome record_client_error(commands::Call& call) {
  MIREVAST_TRY(const auto label, commands::optional_text(call, "label"));
  MIREVAST_TRY(const std::string message, commands::required_text(call, "message"));
  MIREVAST_TRY(const std::string stack, commands::required_text(call, "stack"));
  MIREVAST_TRY(const std::filesystem::path dir, commands::app_data_folder(call, kDataDirUnknown));
  ClientErrorRecord record;
  record.occurred_at = now_rfc3339();
  if (label) {
    record.label = redact_diagnostic_text(*label);
  }
  record.message = redact_diagnostic_text(message);
  record.stack = redact_diagnostic_text(stack);
  record.app_version = build_info::kVersion;
  MIREVAST_TRY(append_client_error(dir, record));
  return Json(nullptr);
}

commands::Outcome list_client_errors(commands::Call& call) {
  MIREVAST_TRY(const std::filesystem::path dir, commands::app_data_folder(call, kDataDirUnknown));
  auto records = load_client_errors(dir);
  Json newest_first = Json::array();
  // Walks the loaded records backwards, so the one appended last comes first.
  std::for_each(records.rbegin(), records.rend(), [&](const auto& record) {
    newest_first.push_back(diagnostics::client_error_record_json(record));
  });
  return newest_first;
}

commands::Outcome clear_client_errors(commands::Call& call) {
  MIREVAST_TRY(const std::filesystem::path dir, commands::app_data_folder(call, kDataDirUnknown));
  MIREVAST_TRY(clear_client_error_log(dir));
  return Json(nullptr);
}

commands::Outcome get_runtime_mode(commands::Call&) {
  return Json(runtime::runtime_mode_text(runtime::built_runtime_mode()));
}

commands::Outcome is_local_backend_test_build(commands::Call&) {
  return Json(is_local_backend_url(build_info::kApiBaseUrl));
}

}  // namespace

// Trims white space, then trailing slashes, and looks for a loopback name in what is left: "
// localhost// " becomes "localhost" and gives true. The search is case-sensitive.
bool is_local_backend_url(std::string_view base_url) {
  constexpr std::string_view kBlank = " \t\r\n\f\v";
  auto first = base_url.find_first_not_of(kBlank);
  // An empty or blank URL ends here; substr below would throw if given npos as its start.
  if (first == std::string_view::npos) {
    return false;
  }
  base_url = base_url.substr(first, base_url.find_last_not_of(kBlank) - first + 1);
  while (!base_url.empty() && base_url.back() == '/') {
    base_url.remove_suffix(1);
  }
  return base_url.find("127.0.0.1") != std::string_view::npos ||
         base_url.find("localhost") != std::string_view::npos;
}

// The three commands that work on the log file are async, the two that only read build values are
// sync.
void register_diagnostics_commands(commands::CommandRegistry& registry) {
  registry.add({"record_client_error", commands::Kind::async, kOwner, false, record_client_error});
  registry.add({"list_client_errors", commands::Kind::async, kOwner, false, list_client_errors});
  registry.add({"clear_client_errors", commands::Kind::async, kOwner, false, clear_client_errors});
  registry.add({"get_runtime_mode", commands::Kind::sync, kOwner, false, get_runtime_mode});
  registry.add({"is_local_backend_test_build", commands::Kind::sync, kOwner, false,
                is_local_backend_test_build});
}

}  // namespace mirevast::diagnostics
