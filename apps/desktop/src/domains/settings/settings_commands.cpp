/*
 * Binds six command names to handlers that read and write the general settings, the provider
 * settings and the product tour's done mark. The section handlers give a form and a load or store
 * function to the shared section helpers, while the tour handlers run their function through
 * with_connection. Where MIREVAST_TRY wraps the helper, a failure leaves the handler at once with
 * that error. A save that succeeds answers null.
 */
#include "domains/settings/settings_commands.hpp"

#include "base/try.hpp"
#include "commands/section_commands.hpp"
#include "domains/settings/general_settings.hpp"
#include "domains/settings/product_tour.hpp"
#include "domains/settings/provider_settings.hpp"
#include "domains/settings/settings_service.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::settings {

namespace {

constexpr auto kOwner = commands::Subsystem::settings;

commands::Outcome get_general_settings(commands::Call& call) {
  return get_section(call, general_settings_form(), load_general_settings);
}

commands::Outcome save_general_settings(commands::Call& call) {
  // The switch below takes its value from the record the helper hands back, so it follows what was
  // saved.
  MIREVAST_TRY(const GeneralSettings saved,
               save_section(call, general_settings_form(), store_general_settings));
  // Only once the section is stored, so a failed save leaves the close behaviour as it was.
  call.state->service<SettingsService>().minimize_to_tray->store(saved.minimize_to_tray);
  return Json(nullptr);
}

commands::Outcome get_provider_settings(commands::Call& call) {
  return get_section(call, provider_settings_form(), load_provider_settings);
}

commands::Outcome save_provider_settings(commands::Call& call) {
  // Only failure matters here: this handler keeps no running copy of the provider section, so the
  // helper's result is dropped.
  MIREVAST_TRY(save_section(call, provider_settings_form(), store_provider_settings));
  return Json(nullptr);
}

commands::Outcome get_product_tour_done(commands::Call& call) {
  MIREVAST_TRY(const bool done, commands::with_connection(call, product_tour_done));
  return Json(done);
}

commands::Outcome save_product_tour_done(commands::Call& call) {
  MIREVAST_TRY(commands::with_connection(call, mark_product_tour_done));
  return Json(nullptr);
}

}  // namespace

// The name strings are the contract with the callers: a renamed entry is no longer found under its
// old name.
void register_settings_commands(commands::CommandRegistry& registry) {
  registry.add(
      {"get_general_settings", commands::Kind::async, kOwner, false, get_general_settings});
  registry.add(
      {"save_general_settings", commands::Kind::async, kOwner, false, save_general_settings});
  registry.add(
      {"get_provider_settings", commands::Kind::async, kOwner, false, get_provider_settings});
  registry.add(
      {"save_provider_settings", commands::Kind::async, kOwner, false, save_provider_settings});
  registry.add(
      {"get_product_tour_done", commands::Kind::async, kOwner, false, get_product_tour_done});
  registry.add(
      {"save_product_tour_done", commands::Kind::async, kOwner, false, save_product_tour_done});
}

}  // namespace mirevast::settings
