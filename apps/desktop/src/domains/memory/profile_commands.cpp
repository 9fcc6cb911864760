#include "domains/memory/profile_commands.hpp"

#include "base/try.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/session_store.hpp"
#include "commands/args.hpp"
#include "commands/cloud_call.hpp"
#include "commands/to_failure.hpp"
#include "db/pool.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/memory/communication_profile_store.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::memory {

namespace {

constexpr auto kOwner = commands::Subsystem::memory;

using commands::Arg;

// What the answer shows of a saved profile.
struct SavedProfile {
  ProfilePreferences preferences;
  std::optional<double> voice_speed;
  std::optional<std::string> voice_style;
  double confidence = 0;
  std::string source;
  std::string updated_at;
};

Json saved_profile_json(const SavedProfile& profile) {
  const ProfilePreferences& p = profile.preferences;
  return {{"preferredLanguage", or_null(p.preferred_language)},
          {"responseLength", or_null(p.response_length)},
          {"formality", or_null(p.formality)},
          {"directness", or_null(p.directness)},
          {"technicalDepth", or_null(p.technical_depth)},
          {"tone", or_null(p.tone)},
          {"voiceSpeed", or_null(profile.voice_speed)},
          {"voiceStyle", or_null(profile.voice_style)},
          {"confidence", profile.confidence},
          {"source", profile.source},
          {"updatedAt", profile.updated_at}};
}

// The hosted row carries no change time.
SavedProfile from_cloud_row(CloudProfileRow row) {
  return {
      {std::move(row.preferred_language), std::move(row.response_length), std::move(row.formality),
       std::move(row.directness), std::move(row.technical_depth), std::move(row.tone)},
      row.voice_speed,
      std::move(row.voice_style),
      row.confidence,
      std::move(row.source),
      ""};
}

// The local profile has no voice settings; without a row it is the empty profile of one the
// owner never stated.
SavedProfile from_local_profile(CommunicationProfile profile) {
  return {{std::move(profile.preferred_language), std::move(profile.response_length),
           std::move(profile.formality), std::move(profile.directness),
           std::move(profile.technical_depth), std::move(profile.tone)},
          std::nullopt,
          std::nullopt,
          profile.confidence,
          profile.source.value_or("explicit"),
          profile.updated_at.value_or("")};
}

std::expected<cloud::CloudSession, commands::Failure> signed_in(
    runtime::AppState& state, const cloud::CloudSettings& settings) {
  MIREVAST_TRY(auto session, cloud::current_cloud_session(*state.secrets, settings));
  if (!session) {
    return std::unexpected(
        commands::Failure(commands::command_error(std::string(cloud::kSignInRequired))));
  }
  return std::move(*session);
}

// The profile of the account in force, on this device, after `write` ran on its connection.
template <typename Write>
std::expected<SavedProfile, commands::Failure> on_device(runtime::AppState& state, Write write) {
  MIREVAST_TRY(const std::string scope, account::session_account_scope(state));
  if (!state.pool) {
    return std::unexpected(commands::database_failure("no database pool in the application state"));
  }
  MIREVAST_TRY(auto connection, state.pool->acquire());
  MIREVAST_TRY(write(connection.get(), scope));
  MIREVAST_TRY(CommunicationProfile stored, load_communication_profile(connection.get(), scope));
  return from_local_profile(std::move(stored));
}

std::expected<SavedProfile, commands::Failure> save_in_cloud(
    runtime::AppState& state, const cloud::CloudSettings& settings,
    const ProfilePreferences& preferences) {
  MIREVAST_TRY(const cloud::CloudSession session, signed_in(state, settings));
  MIREVAST_TRY(auto row, upsert_cloud_communication_profile(settings, session.access_token.view(),
                                                            session.user_id, preferences,
                                                            std::nullopt, std::nullopt));
  // A save the backend does not show back cannot be told from one that did not happen.
  if (!row) {
    return std::unexpected(
        commands::Failure(cloud::unexpected_response(std::string(cloud::kEmptyResponse))));
  }
  return from_cloud_row(std::move(*row));
}

std::expected<SavedProfile, commands::Failure> save_on_device(
    runtime::AppState& state, const ProfilePreferences& preferences) {
  return on_device(state, [&](sqlite3* db, std::string_view scope) {
    return save_local_communication_profile(db, scope, preferences);
  });
}

// The empty hosted row when the backend holds none.
std::expected<SavedProfile, commands::Failure> read_from_cloud(
    runtime::AppState& state, const cloud::CloudSettings& settings) {
  MIREVAST_TRY(const cloud::CloudSession session, signed_in(state, settings));
  MIREVAST_TRY(auto row,
               fetch_communication_profile(settings, session.access_token.view(), session.user_id));
  return from_cloud_row(std::move(row).value_or(CloudProfileRow{}));
}

std::expected<SavedProfile, commands::Failure> read_from_device(runtime::AppState& state) {
  return on_device(
      state, [](sqlite3*, std::string_view) -> std::expected<void, db::DbError> { return {}; });
}

commands::Outcome get_communication_profile_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const cloud::CloudSettings settings, commands::stored_cloud_settings(call));
  return get_communication_profile(*state, settings);
}

Arg<ProfilePreferences> read_preferences(const commands::Call& call) {
  ProfilePreferences preferences;
  MIREVAST_TRY(preferences.preferred_language, commands::optional_text(call, "preferredLanguage"));
  MIREVAST_TRY(preferences.response_length, commands::optional_text(call, "responseLength"));
  MIREVAST_TRY(preferences.formality, commands::optional_text(call, "formality"));
  MIREVAST_TRY(preferences.directness, commands::optional_text(call, "directness"));
  MIREVAST_TRY(preferences.technical_depth, commands::optional_text(call, "technicalDepth"));
  MIREVAST_TRY(preferences.tone, commands::optional_text(call, "tone"));
  return preferences;
}

commands::Outcome save_communication_profile_command(commands::Call& call) {
  MIREVAST_TRY(const ProfilePreferences preferences, read_preferences(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const cloud::CloudSettings settings, commands::stored_cloud_settings(call));
  return save_communication_profile(*state, settings, preferences);
}

}  // namespace

std::expected<Json, commands::Failure> save_communication_profile(
    runtime::AppState& state, const cloud::CloudSettings& settings,
    const ProfilePreferences& preferences) {
  MIREVAST_TRY(const SavedProfile saved, settings.enabled
                                             ? save_in_cloud(state, settings, preferences)
                                             : save_on_device(state, preferences));
  return saved_profile_json(saved);
}

std::expected<Json, commands::Failure> get_communication_profile(
    runtime::AppState& state, const cloud::CloudSettings& settings) {
  MIREVAST_TRY(const SavedProfile profile,
               settings.enabled ? read_from_cloud(state, settings) : read_from_device(state));
  return saved_profile_json(profile);
}

void register_profile_commands(commands::CommandRegistry& registry) {
  registry.add({"save_communication_profile", commands::Kind::async, kOwner, false,
                save_communication_profile_command});
  registry.add({"get_communication_profile", commands::Kind::async, kOwner, false,
                get_communication_profile_command});
}

}  // namespace mirevast::memory
