#include "domains/diagnostics/diagnostics_commands.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "base/rfc3339_time.hpp"
#include "commands/args.hpp"
#include "domains/diagnostics/client_error_log.hpp"
#include "domains/diagnostics/diagnostic_redaction.hpp"
#include "runtime/app_state.hpp"
#include "runtime/build_info.hpp"
#include "runtime/runtime_mode.hpp"

namespace mirevast::diagnostics {

namespace {

constexpr auto kOwner = commands::Subsystem::core;

constexpr std::string_view kDataDirUnknown = "Der Datenordner ist unbekannt.";

commands::Arg<std::filesystem::path> data_folder(const commands::Call& call) {
  auto state = commands::require_state(call);
  if (!state) {
    return std::unexpected(state.error());
  }
  if ((*state)->data_dir.empty()) {
    return std::unexpected(
        commands::Failure(commands::new_command_error(std::string(kDataDirUnknown))));
  }
  return (*state)->data_dir;
}

std::string now_rfc3339() {
  using namespace std::chrono;
  return base::format_utc(time_point_cast<nanoseconds>(system_clock::now()));
}

commands::Outcome record_client_error(commands::Call& call) {
  auto label = commands::optional_text(call, "label");
  if (!label) {
    return std::unexpected(label.error());
  }
  auto message = commands::required_text(call, "message");
  if (!message) {
    return std::unexpected(message.error());
  }
  auto stack = commands::required_text(call, "stack");
  if (!stack) {
    return std::unexpected(stack.error());
  }
  auto dir = data_folder(call);
  if (!dir) {
    return std::unexpected(dir.error());
  }
  diagnostics::ClientErrorRecord record;
  record.occurred_at = now_rfc3339();
  if (*label) {
    record.label = diagnostics::redact_diagnostic_text(**label);
  }
  record.message = diagnostics::redact_diagnostic_text(*message);
  record.stack = diagnostics::redact_diagnostic_text(*stack);
  record.app_version = build_info::kVersion;
  auto appended = diagnostics::append_client_error(*dir, record);
  if (!appended) {
    return std::unexpected(commands::Failure(commands::new_command_error(appended.error())));
  }
  return Json(nullptr);
}

commands::Outcome list_client_errors(commands::Call& call) {
  auto dir = data_folder(call);
  if (!dir) {
    return std::unexpected(dir.error());
  }
  auto records = diagnostics::load_client_errors(*dir);
  Json newest_first = Json::array();
  std::for_each(records.rbegin(), records.rend(), [&](const auto& record) {
    newest_first.push_back(diagnostics::client_error_record_json(record));
  });
  return newest_first;
}

commands::Outcome clear_client_errors(commands::Call& call) {
  auto dir = data_folder(call);
  if (!dir) {
    return std::unexpected(dir.error());
  }
  auto cleared = diagnostics::clear_client_error_log(*dir);
  if (!cleared) {
    return std::unexpected(commands::Failure(commands::new_command_error(cleared.error())));
  }
  return Json(nullptr);
}

commands::Outcome get_runtime_mode(commands::Call&) {
  return Json(runtime::runtime_mode_text(runtime::built_runtime_mode()));
}

commands::Outcome is_local_backend_test_build(commands::Call&) {
  return Json(is_local_backend_url(build_info::kApiBaseUrl));
}

}  // namespace

bool is_local_backend_url(std::string_view base_url) {
  constexpr std::string_view kBlank = " \t\r\n\f\v";
  auto first = base_url.find_first_not_of(kBlank);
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

void register_diagnostics_commands(commands::CommandRegistry& registry) {
  registry.add({"record_client_error", commands::Kind::async, kOwner, false, record_client_error});
  registry.add({"list_client_errors", commands::Kind::async, kOwner, false, list_client_errors});
  registry.add({"clear_client_errors", commands::Kind::async, kOwner, false, clear_client_errors});
  registry.add({"get_runtime_mode", commands::Kind::sync, kOwner, false, get_runtime_mode});
  registry.add({"is_local_backend_test_build", commands::Kind::sync, kOwner, false,
                is_local_backend_test_build});
}

}  // namespace mirevast::diagnostics
