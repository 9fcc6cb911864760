#include "domains/app_control/guard/guarded_run.hpp"

#include <fmt/format.h>

#include "base/try.hpp"
#include "domains/app_control/actions/file_actions.hpp"
#include "domains/app_control/actions/input_actions.hpp"
#include "domains/app_control/app_audit.hpp"
#include "domains/app_control/guard/guard.hpp"
#include "domains/app_control/open_target.hpp"
#include "domains/app_control/programs/app_access_store.hpp"
#include "domains/app_control/programs/program_actions.hpp"
#include "logging/log_redaction.hpp"
#include "logging/logging.hpp"

namespace mirevast::app_control {

namespace {

constexpr std::string_view kTarget = "mirevast::app_control::guard::guarded_run";

template <typename Work>
auto on_connection(db::Pool& pool, Work work)
    -> std::expected<typename std::invoke_result_t<Work, sqlite3*>::value_type, AppControlError> {
  MIREVAST_TRY(auto connection, from_db(pool.acquire()));
  return from_db(work(connection.get()));
}

std::expected<void, AppControlError> audit(db::Pool& pool, std::string_view action,
                                           std::string_view key, std::string_view detail,
                                           audit::RiskLevel risk, audit::AuditResult result) {
  return on_connection(
      pool, [&](sqlite3* db) { return audit_app_action(db, action, key, detail, risk, result); });
}

std::expected<AppAccessEntry, AppControlError> granted_entry(db::Pool& pool, std::string_view key,
                                                             AppCapability capability,
                                                             std::string_view action) {
  MIREVAST_TRY(auto connection, from_db(pool.acquire()));
  return check_app_grant(connection.get(), key, capability, action);
}

bool opens_with_browser(const AppAccessEntry& entry, const Request& request) {
  return !entry.executable_path &&
         (std::holds_alternative<Launch>(request) || std::holds_alternative<OpenPath>(request));
}

ActionOutcome carry_out(const AppControlService& service, const AppAccessEntry& entry,
                        const Request& request, const std::optional<AppAccessEntry>& browser) {
  platform::DesktopControl& desktop = service.desktop();
  return std::visit(
      [&](const auto& r) -> ActionOutcome {
        using R = std::decay_t<decltype(r)>;
        if constexpr (std::is_same_v<R, Launch>) {
          return launch_app(desktop, entry, browser);
        } else if constexpr (std::is_same_v<R, Focus>) {
          return focus_app_window(desktop, entry);
        } else if constexpr (std::is_same_v<R, OpenPath>) {
          return open_path_in_app(desktop, entry, r.target, browser);
        } else if constexpr (std::is_same_v<R, TypeText>) {
          return type_text_into_window(desktop, entry, r.text);
        } else if constexpr (std::is_same_v<R, SendKeys>) {
          return send_key_combination(desktop, entry, r.combination);
        } else if constexpr (std::is_same_v<R, Click>) {
          return click_in_window(desktop, entry, r.x, r.y, r.right_button);
        } else if constexpr (std::is_same_v<R, WriteFile>) {
          return write_file_action(r.path, r.contents, r.overwrite);
        } else if constexpr (std::is_same_v<R, MoveFile>) {
          return move_file_action(r.from, r.to);
        } else if constexpr (std::is_same_v<R, DeleteFile>) {
          return delete_file_action(desktop, r.path);
        } else if constexpr (std::is_same_v<R, WebSearch>) {
          return web_search_in_browser(desktop, entry, r.query);
        } else {
          return refuse(ActionError::Kind::unknown_app, entry.app_key);
        }
      },
      request);
}

// The refusal, audited; a failed insert answers with the database's error instead.
template <typename T>
std::expected<T, AppControlError> audited_refusal(db::Pool& pool, std::string_view action,
                                                  std::string_view key, std::string_view detail,
                                                  audit::RiskLevel risk, ActionError error) {
  MIREVAST_TRY(audit(pool, action, key, detail, risk, audit_result_of(error)));
  return std::unexpected(app_control_error(std::move(error)));
}

// After a done action a storage failure is logged, not answered: the user must learn what
// happened on the device.
void note_after_action(std::string_view key, const std::expected<void, AppControlError>& done,
                       std::string_view step) {
  if (!done) {
    logging::error(kTarget, "app action done but not recorded",
                   {{"app", std::string(key)},
                    {"step", std::string(step)},
                    {"error", describe(done.error())}});
  }
}

void record_success(db::Pool& pool, std::string_view action, std::string_view key,
                    std::string_view detail, audit::RiskLevel risk) {
  note_after_action(key, audit(pool, action, key, detail, risk, audit::AuditResult::success),
                    "audit");
  note_after_action(key, on_connection(pool, [&](sqlite3* db) { return mark_app_used(db, key); }),
                    "last used");
}

}  // namespace

std::expected<ActionReport, AppControlError> run_app_request(db::Pool& pool,
                                                             const AppControlService& service,
                                                             std::string_view app_key,
                                                             const Request& request) {
  const std::string_view action = action_name(request);
  const audit::RiskLevel risk = request_risk(request);
  MIREVAST_TRY(const AppAccessEntry entry,
               granted_entry(pool, app_key, required_capability(request), action));
  if (const auto* open = std::get_if<OpenPath>(&request)) {
    if (auto refused = classify_open_target(open->target)) {
      return audited_refusal<ActionReport>(pool, action, app_key, open->target,
                                           audit::RiskLevel::medium, std::move(*refused));
    }
  }
  std::optional<AppAccessEntry> browser;
  if (opens_with_browser(entry, request)) {
    MIREVAST_TRY(browser, on_connection(pool, [&](sqlite3* db) {
                   return choose_browser(db, service.programs());
                 }));
  }
  ActionOutcome outcome = carry_out(service, entry, request, browser);
  if (!outcome) {
    const std::string message = describe_action_error(outcome.error());
    return audited_refusal<ActionReport>(pool, action, app_key, message, risk,
                                         std::move(outcome.error()));
  }
  outcome->opened_path = std::holds_alternative<OpenPath>(request);
  record_success(pool, action, app_key, outcome->detail, risk);
  return std::move(*outcome);
}

std::expected<std::string, AppControlError> test_app(db::Pool& pool,
                                                     const AppControlService& service,
                                                     std::string_view app_key) {
  MIREVAST_TRY(const auto entry,
               on_connection(pool, [&](sqlite3* db) { return get_app_access(db, app_key); }));
  if (!entry) {
    return std::unexpected(
        app_control_error(action_error(ActionError::Kind::unknown_app, std::string(app_key))));
  }
  const bool can_focus = has_capability(entry->capabilities, AppCapability::focus);
  const Request first = can_focus ? Request{Focus{}} : Request{Launch{}};
  auto tried = run_app_request(pool, service, app_key, first);
  if (tried) {
    return std::move(tried->detail);
  }
  if (has_capability(entry->capabilities, AppCapability::launch)) {
    if (auto launched = run_app_request(pool, service, app_key, Launch{})) {
      return std::move(launched->detail);
    }
  }
  return std::unexpected(std::move(tried.error()));
}

std::expected<ShellOutput, AppControlError> run_shell_request(
    db::Pool& pool, const AppControlService& service, const std::filesystem::path& data_folder,
    std::string_view app_key, std::string_view command) {
  const Request request = RunShell{};
  const std::string_view action = action_name(request);
  MIREVAST_TRY(granted_entry(pool, app_key, AppCapability::shell, action));
  if (app_key != kCommandShellKey && app_key != kScriptShellKey) {
    return std::unexpected(
        app_control_error(action_error(ActionError::Kind::unknown_app, std::string(app_key))));
  }
  MIREVAST_TRY(std::vector<std::string> named,
               on_connection(pool, [&](sqlite3* db) { return load_named_folders(db, app_key); }));
  const auto places = shell_places(data_folder, service.program_folder(), std::move(named));
  // The audit keeps the command for the user, never a secret it carried.
  const std::string shown = logging::redact_log_text(command);
  auto ran = run_shell_command(service.desktop(), app_key == kScriptShellKey, command, places);
  if (!ran) {
    const std::string detail = fmt::format("{} → {}", shown, describe_action_error(ran.error()));
    return audited_refusal<ShellOutput>(pool, action, app_key, detail, audit::RiskLevel::high,
                                        std::move(ran.error()));
  }
  record_success(pool, action, app_key, fmt::format("{} → exit {}", shown, ran->exit_code),
                 request_risk(request));
  return std::move(*ran);
}

}  // namespace mirevast::app_control
