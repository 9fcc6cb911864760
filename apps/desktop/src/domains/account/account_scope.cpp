#include "domains/account/account_scope.hpp"

#include "base/try.hpp"

#include "base/unicode_space.hpp"
#include "cloud/hosted_settings.hpp"
#include "db/pool.hpp"
#include "db/table_ownership.hpp"
#include "platform/secret_store.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::account {

namespace {

constexpr std::string_view kCloudSessionEntry = "cloud_session";
bool is_session_object(const nlohmann::json& session) {
  if (!session.is_object()) {
    return false;
  }
  for (const char* key : {"access_token", "refresh_token", "user_id", "email"}) {
    auto found = session.find(key);
    if (found == session.end() || !found->is_string()) {
      return false;
    }
  }
  auto expiry = session.find("expires_at");
  return expiry != session.end() && expiry->is_number_integer();
}

std::optional<std::string> user_id_of(std::string_view stored) {
  auto session = nlohmann::json::parse(stored, nullptr, false);
  if (!is_session_object(session)) {
    return std::nullopt;
  }
  return session["user_id"].get<std::string>();
}

std::expected<bool, db::DbError> cloud_enabled(runtime::AppState& state) {
  MIREVAST_TRY(auto connection, state.pool->acquire());
  MIREVAST_TRY(const auto settings, cloud::load_cloud_settings(connection.get()));
  return settings.enabled;
}

}  // namespace

std::string scope_for(std::optional<std::string_view> organization_id) {
  if (organization_id) {
    std::string_view id = base::trim_white_space(*organization_id);
    if (!id.empty()) {
      return "cloud:" + std::string(id);
    }
  }
  return std::string(kLocalScope);
}

std::expected<std::string, AccountError> check_owned_scope(std::string_view scope) {
  std::string_view trimmed = base::trim_white_space(scope);
  if (trimmed.empty()) {
    return std::unexpected(AccountError{AccountError::Kind::no_account, ""});
  }
  if (trimmed == db::kUnattributedScope) {
    return std::unexpected(AccountError{AccountError::Kind::unknown_account, ""});
  }
  return std::string(trimmed);
}

std::expected<std::optional<std::string>, AccountError> stored_session_user(
    runtime::AppState& state) {
  auto stored = state.secrets->get(kCloudSessionEntry);
  if (!stored) {
    return std::unexpected(account_error(stored.error()));
  }
  if (!*stored) {
    return std::optional<std::string>();
  }
  return user_id_of((*stored)->view());
}

std::expected<std::string, AccountError> session_account_scope(runtime::AppState& state) {
  auto enabled = cloud_enabled(state);
  if (!enabled) {
    return std::unexpected(account_error(enabled.error()));
  }
  if (!*enabled) {
    return check_owned_scope(scope_for(std::nullopt));
  }
  MIREVAST_TRY(const auto user, stored_session_user(state));
  if (!user) {
    return check_owned_scope(scope_for(std::nullopt));
  }
  return std::unexpected(AccountError{AccountError::Kind::organisation_unknown, ""});
}

}  // namespace mirevast::account
