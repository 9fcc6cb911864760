#include "domains/cloud_account/cloud_account_commands.hpp"

#include "base/try.hpp"
#include "cloud/hosted_settings.hpp"
#include "cloud/session_store.hpp"
#include "commands/cloud_call.hpp"
#include "commands/record_argument.hpp"
#include "commands/with_connection.hpp"
#include "domains/cloud_account/account_sign_in_commands.hpp"
#include "domains/cloud_account/cloud_address_rule.hpp"
#include "domains/cloud_account/cloud_session_commands.hpp"

namespace mirevast::cloud_account {

namespace {

constexpr auto kOwner = commands::Subsystem::cloud;
constexpr std::string_view kPlainHttpRefused =
    "Die Cloud-Adresse muss mit https:// beginnen; http:// ist nur für Adressen auf diesem "
    "Rechner erlaubt.";

commands::Outcome get_cloud_settings(commands::Call& call) {
  MIREVAST_TRY(const auto settings, commands::stored_cloud_settings(call));
  return base::record_json(cloud::cloud_settings_form(), settings);
}

bool moves_the_session(const cloud::CloudSettings& before, const cloud::CloudSettings& after) {
  return before.supabase_url != after.supabase_url ||
         before.functions_base_url != after.functions_base_url;
}

// The stored session belongs to the project it was issued by: once the addresses change, its
// tokens must not travel to the new ones.
commands::Outcome save_cloud_settings(commands::Call& call) {
  MIREVAST_TRY(const auto settings,
               commands::read_record_argument(call, "cloudSettings", cloud::cloud_settings_form()));
  if (!is_acceptable_cloud_address(settings.supabase_url) ||
      !is_acceptable_cloud_address(settings.functions_base_url)) {
    return std::unexpected(commands::command_error(std::string(kPlainHttpRefused)));
  }
  MIREVAST_TRY(const auto before, commands::stored_cloud_settings(call));
  if (moves_the_session(before, settings)) {
    MIREVAST_TRY(cloud::delete_cloud_session(*call.state->secrets));
  }
  MIREVAST_TRY(commands::with_connection(
      call, [&](sqlite3* db) { return cloud::store_cloud_settings(db, settings); }));
  return get_cloud_settings(call);
}

}  // namespace

void register_cloud_account_commands(commands::CommandRegistry& registry) {
  registry.add({"get_cloud_settings", commands::Kind::async, kOwner, false, get_cloud_settings});
  registry.add({"save_cloud_settings", commands::Kind::async, kOwner, false, save_cloud_settings});
  register_cloud_session_commands(registry);
  register_account_sign_in_commands(registry);
}

}  // namespace mirevast::cloud_account
