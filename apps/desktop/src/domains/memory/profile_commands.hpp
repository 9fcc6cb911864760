#pragma once
// The front end's command that saves how the user wants to be answered. It writes exactly one
// store: the cloud account's profile while the cloud is on, this device's otherwise.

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

}  // namespace mirevast::memory
