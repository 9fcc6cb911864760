#pragma once
// The front end's commands on how the user wants to be answered. Each uses exactly one store:
// the cloud account's profile while the cloud is on, this device's otherwise.

#include <expected>

#include "base/json.hpp"
#include "cloud/hosted_settings.hpp"
#include "commands/command.hpp"
#include "commands/registry.hpp"
#include "domains/memory/communication_profile_cloud.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::memory {

void register_profile_commands(commands::CommandRegistry& registry);

// The body of save_communication_profile under the given settings: the saved profile as
// {"preferredLanguage", "responseLength", "formality", "directness", "technicalDepth", "tone",
// "voiceSpeed", "voiceStyle", "confidence", "source", "updatedAt"}.
std::expected<Json, commands::Failure> save_communication_profile(
    runtime::AppState& state, const cloud::CloudSettings& settings,
    const ProfilePreferences& preferences);

// The body of get_communication_profile under the given settings: the signed-in user's hosted
// row while the cloud is on, this device's profile of the account in force otherwise; the same
// eleven members, absent values as null.
std::expected<Json, commands::Failure> get_communication_profile(
    runtime::AppState& state, const cloud::CloudSettings& settings);

}  // namespace mirevast::memory
