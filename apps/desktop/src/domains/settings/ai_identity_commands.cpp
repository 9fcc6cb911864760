#include "domains/settings/ai_identity_commands.hpp"

#include <sqlite3.h>

#include <optional>

#include "base/try.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/session_store.hpp"
#include "commands/cloud_call.hpp"
#include "commands/record_argument.hpp"
#include "commands/with_connection.hpp"
#include "domains/settings/ai_identity.hpp"
#include "domains/settings/ai_identity_cloud.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::settings {

namespace {

constexpr auto kOwner = commands::Subsystem::settings;
constexpr std::string_view kIdentityKey = "identity";

// The session to reach the cloud row with. Blank settings, nobody signed in or a session
// that cannot be read or refreshed all mean: work on the local copy alone.
std::optional<cloud::CloudSession> cloud_session(const commands::Call& call,
                                                 const cloud::CloudSettings& settings) {
  if (!cloud::is_configured(settings.supabase_url, settings.supabase_anon_key) ||
      !call.state->secrets) {
    return std::nullopt;
  }
  auto session = cloud::current_cloud_session(*call.state->secrets, settings);
  if (!session || !*session) {
    return std::nullopt;
  }
  return std::move(**session);
}

Json identity_json(const AiIdentity& identity) {
  return base::record_json(ai_identity_form(), identity);
}

commands::Outcome get_ai_identity(commands::Call& call) {
  MIREVAST_TRY(const AiIdentity local, commands::with_connection(call, load_ai_identity));
  MIREVAST_TRY(const cloud::CloudSettings settings, commands::stored_cloud_settings(call));
  const auto session = cloud_session(call, settings);
  if (!session) {
    return identity_json(local);
  }
  const auto row =
      fetch_cloud_ai_identity(settings, session->access_token.view(), session->user_id);
  if (!row) {
    return identity_json(local);
  }
  // The local copy follows the account; if it cannot be written, the next read tries again.
  (void)commands::with_connection(call, [&](sqlite3* db) { return store_ai_identity(db, *row); });
  return identity_json(*row);
}

commands::Outcome save_ai_identity(commands::Call& call) {
  MIREVAST_TRY(const AiIdentity sent,
               commands::read_record_argument(call, kIdentityKey, ai_identity_form()));
  MIREVAST_TRY(const AiIdentity stored, commands::with_connection(call, [&](sqlite3* db) {
                 return store_ai_identity(db, sent);
               }));
  MIREVAST_TRY(const cloud::CloudSettings settings, commands::stored_cloud_settings(call));
  if (const auto session = cloud_session(call, settings)) {
    push_cloud_ai_identity(settings, session->access_token.view(), session->user_id, stored);
  }
  return identity_json(stored);
}

}  // namespace

void register_ai_identity_commands(commands::CommandRegistry& registry) {
  registry.add({"get_ai_identity", commands::Kind::async, kOwner, false, get_ai_identity});
  registry.add({"save_ai_identity", commands::Kind::async, kOwner, false, save_ai_identity});
}

}  // namespace mirevast::settings
