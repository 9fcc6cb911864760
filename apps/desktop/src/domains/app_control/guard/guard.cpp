#include "domains/app_control/guard/guard.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "domains/app_control/app_audit.hpp"
#include "domains/app_control/programs/app_access_store.hpp"

namespace mirevast::app_control {

namespace {

std::optional<ActionError> grant_refusal(const AppAccessEntry& entry, AppCapability capability) {
  using Kind = ActionError::Kind;
  if (entry.status != AppStatus::allowed) {
    return action_error(Kind::not_granted, entry.app_key);
  }
  if (!has_capability(entry.capabilities, capability)) {
    ActionError missing = action_error(Kind::capability_missing, entry.app_key);
    missing.capability = capability;
    return missing;
  }
  if (!entry.executable_path && !entry.launch_target) {
    return action_error(Kind::not_installed, entry.app_key);
  }
  return std::nullopt;
}

// Never used sorts first; the stored times compare as texts in time order.
bool used_earlier(const AppAccessEntry& a, const AppAccessEntry& b) {
  if (!a.last_used_at || !b.last_used_at) {
    return !a.last_used_at && b.last_used_at;
  }
  return *a.last_used_at < *b.last_used_at;
}

}  // namespace

std::expected<AppAccessEntry, AppControlError> check_app_grant(sqlite3* db, std::string_view key,
                                                               AppCapability capability,
                                                               std::string_view action) {
  MIREVAST_TRY(auto entry, from_db(get_app_access(db, key)));
  if (!entry) {
    return std::unexpected(
        app_control_error(action_error(ActionError::Kind::unknown_app, std::string(key))));
  }
  auto refusal = grant_refusal(*entry, capability);
  if (!refusal) {
    return std::move(*entry);
  }
  MIREVAST_TRY(from_db(audit_app_action(db, action, key, capability_name(capability),
                                        audit::RiskLevel::medium, audit::AuditResult::denied)));
  return std::unexpected(app_control_error(std::move(*refusal)));
}

std::vector<AppAccessEntry> filter_allowed_browsers(const std::vector<AppAccessEntry>& entries) {
  std::vector<AppAccessEntry> browsers;
  for (const AppAccessEntry& entry : entries) {
    if (entry.kind == AppKind::browser && entry.status == AppStatus::allowed && entry.installed &&
        entry.executable_path && has_capability(entry.capabilities, AppCapability::launch)) {
      browsers.push_back(entry);
    }
  }
  return browsers;
}

std::expected<std::optional<AppAccessEntry>, db::DbError> choose_browser(
    sqlite3* db, platform::ProgramLookup* lookup) {
  MIREVAST_TRY(const auto entries, load_app_access(db, lookup));
  auto browsers = filter_allowed_browsers(entries);
  if (browsers.empty()) {
    return std::nullopt;
  }
  std::ranges::stable_sort(browsers, used_earlier);
  return std::move(browsers.back());
}

}  // namespace mirevast::app_control
