#include "domains/settings/settings_commands.hpp"

#include <sqlite3.h>

#include "base/try.hpp"
#include "commands/record_argument.hpp"
#include "commands/with_connection.hpp"
#include "domains/settings/general_settings.hpp"
#include "domains/settings/provider_settings.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::settings {

namespace {

constexpr auto kOwner = commands::Subsystem::settings;
constexpr std::string_view kRecordKey = "settings";

template <typename S>
using Loader = std::expected<S, db::DbError> (*)(sqlite3*);
template <typename S>
using Storer = std::expected<void, db::DbError> (*)(sqlite3*, const S&);

template <typename S>
commands::Outcome get_section(const commands::Call& call, const base::RecordForm<S>& form,
                              Loader<S> load) {
  MIREVAST_TRY(const S section, commands::with_connection(call, load));
  return base::record_json(form, section);
}

// Reads the whole record before anything is written, then stores it; answers what was stored.
template <typename S>
commands::Arg<S> save_section(const commands::Call& call, const base::RecordForm<S>& form,
                              Storer<S> store) {
  MIREVAST_TRY(S record, commands::read_record_argument(call, kRecordKey, form));
  MIREVAST_TRY(commands::with_connection(call, [&](sqlite3* db) { return store(db, record); }));
  return record;
}

commands::Outcome get_general_settings(commands::Call& call) {
  return get_section(call, general_settings_form(), load_general_settings);
}

commands::Outcome save_general_settings(commands::Call& call) {
  MIREVAST_TRY(const GeneralSettings saved,
               save_section(call, general_settings_form(), store_general_settings));
  // Only once the section is stored, so a failed save leaves the close behaviour as it was.
  call.state->minimize_to_tray->store(saved.minimize_to_tray);
  return Json(nullptr);
}

commands::Outcome get_provider_settings(commands::Call& call) {
  return get_section(call, provider_settings_form(), load_provider_settings);
}

commands::Outcome save_provider_settings(commands::Call& call) {
  MIREVAST_TRY(save_section(call, provider_settings_form(), store_provider_settings));
  return Json(nullptr);
}

}  // namespace

void register_settings_commands(commands::CommandRegistry& registry) {
  registry.add(
      {"get_general_settings", commands::Kind::async, kOwner, false, get_general_settings});
  registry.add(
      {"save_general_settings", commands::Kind::async, kOwner, false, save_general_settings});
  registry.add(
      {"get_provider_settings", commands::Kind::async, kOwner, false, get_provider_settings});
  registry.add(
      {"save_provider_settings", commands::Kind::async, kOwner, false, save_provider_settings});
}

}  // namespace mirevast::settings
