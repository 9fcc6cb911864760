/*
 * Keeps a log of front-end errors in the data folder and answers the front end's questions about
 * it. Recording redacts the free texts before they are appended; listing and clearing work on the
 * same folder, which data_folder resolves anew for each call. The ambiguity query stands apart: it
 * uses neither arguments nor state.
 */
#include "commands/diagnostics_commands.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "ambiguity_state.hpp"
#include "build_info.hpp"
#include "commands/args.hpp"
#include "diagnostic_redaction.hpp"
#include "diagnostics.hpp"
#include "rfc3339_time.hpp"
#include "state.hpp"

namespace mirevast::commands {

namespace {

constexpr int kOwner = 1;

constexpr std::string_view kDataDirUnknown = "Der Datenordner ist unbekannt.";

// A state without a folder is refused here, because an empty path joined with a file name would be
// relative to the working directory.
Arg<std::filesystem::path> data_folder(const Call& call) {
  auto state = require_state(call);
  if (!state) {
    return std::unexpected(state.error());
  }
  if ((*state)->data_dir.empty()) {
    return std::unexpected(Failure(new_command_error(std::string(kDataDirUnknown))));
  }
  return (*state)->data_dir;
}

std::string now_rfc3339() {
  using namespace std::chrono;
  // The tick of system_clock differs between standard libraries, so the cast fixes the type passed
  // on to nanoseconds.
  return rfc3339::format_utc(time_point_cast<nanoseconds>(system_clock::now()));
}

Outcome record_client_error(Call& call) {
  auto label = optional_text(call, "label");
  if (!label) {
    return std::unexpected(label.error());
  }
  auto message = required_text(call, "message");
  if (!message) {
    return std::unexpected(message.error());
  }
  auto stack = required_text(call, "stack");
  if (!stack) {
    return std::unexpected(stack.error());
  }
  auto dir = data_folder(call);
  if (!dir) {
    return std::unexpected(dir.error());
  }
  diagnostics::ClientErrorRecord record;
  record.occurred_at = now_rfc3339();
  // label is a result holding an optional: the outer layer was checked above, *label asks whether
  // one was sent, and **label is its text. Without one, record.label keeps its default. message
  // and stack are required, so a call lacking either records nothing.
  if (*label) {
    record.label = diagnostics::redact_diagnostic_text(**label);
  }
  record.message = diagnostics::redact_diagnostic_text(*message);
  record.stack = diagnostics::redact_diagnostic_text(*stack);
  record.app_version = build_info::kVersion;
  auto appended = diagnostics::append_client_error(*dir, record);
  if (!appended) {
    return std::unexpected(Failure(new_command_error(appended.error())));
  }
  return Json(nullptr);
}

Outcome list_client_errors(Call& call) {
  auto dir = data_folder(call);
  if (!dir) {
    return std::unexpected(dir.error());
  }
  auto records = diagnostics::load_client_errors(*dir);
  Json newest_first = Json::array();
  // Walks the records backwards: entries loaded as a, b, c are answered as c, b, a. With no
  // records the answer is an empty array, not null.
  std::for_each(records.rbegin(), records.rend(), [&](const auto& record) {
    newest_first.push_back(diagnostics::client_error_record_json(record));
  });
  return newest_first;
}

Outcome clear_client_errors(Call& call) {
  auto dir = data_folder(call);
  if (!dir) {
    return std::unexpected(dir.error());
  }
  auto cleared = diagnostics::clear_client_error_log(*dir);
  if (!cleared) {
    return std::unexpected(Failure(new_command_error(cleared.error())));
  }
  return Json(nullptr);
}

Outcome get_ambiguity_diagnostics(Call&) {
  return router::ambiguity_check_json(router::last_ambiguity_check());
}

}  // namespace

void register_diagnostics_commands(CommandRegistry& registry) {
  registry.add({"record_client_error", Kind::async, kOwner, false, record_client_error});
  registry.add({"list_client_errors", Kind::async, kOwner, false, list_client_errors});
  registry.add({"clear_client_errors", Kind::async, kOwner, false, clear_client_errors});
  registry.add(
      {"get_ambiguity_diagnostics", Kind::async_no_data, kOwner, false, get_ambiguity_diagnostics});
}

}  // namespace mirevast::commands
