#pragma once
// The settings page's API keys: show whether one is stored (and its last four characters),
// save one, delete one. The key itself never goes back to the front end. Beside them, the keyring
// they lie in: what it was last found to be, and its unlock asked for at the user's word.

#include <array>
#include <string_view>

#include "commands/registry.hpp"

namespace mirevast::settings {

// The secret names the settings page keeps keys for. Any other name is refused, so these
// commands cannot read, overwrite or delete other entries of the store (the database key, the
// cloud session, connected accounts' tokens).
inline constexpr std::array<std::string_view, 5> kKeyProviders = {"openai", "anthropic", "resend",
                                                                  "vercel", "cloudflare"};

void register_provider_key_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::settings
