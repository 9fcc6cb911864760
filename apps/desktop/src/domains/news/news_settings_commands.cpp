/*
 * Answers the front end's commands for the news provider: reading its settings, choosing it with a
 * key, disconnecting it and listing coming events. The provider's id goes through a database
 * connection into the settings, while its key goes to the secret store under news_key_name, so
 * saving and disconnecting each touch both places. The event list is fetched by
 * upcoming_events.cpp and only turned into JSON here.
 */
#include "domains/news/news_settings_commands.hpp"

#include <sqlite3.h>

#include <string>

#include "base/calendar_date.hpp"
#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "commands/args.hpp"
#include "commands/secret_args.hpp"
#include "commands/secret_store_arg.hpp"
#include "commands/with_connection.hpp"
#include "db/settings_store.hpp"
#include "domains/news/news_error.hpp"
#include "domains/news/news_error_commands.hpp"
#include "domains/news/upcoming_events.hpp"
#include "domains/settings/credentials.hpp"
#include "domains/settings/service_settings.hpp"

namespace mirevast::news {

namespace {

// Registered under the settings subsystem although the code belongs to the news domain.
constexpr auto kOwner = commands::Subsystem::settings;

// Loading needs the secret store as well as the database, so a call without a store fails here
// before a connection is asked for.
commands::Arg<settings::NewsSettings> news_settings(const commands::Call& call) {
  MIREVAST_TRY(platform::SecretStore* const store, commands::secret_store(call));
  return commands::with_connection(
      call, [&](sqlite3* db) { return settings::load_news_settings(db, *store); });
}

commands::Arg<void> store_provider_id(const commands::Call& call, std::string_view id) {
  return commands::with_connection(
      call, [&](sqlite3* db) { return db::put_setting(db, kProviderKey, id); });
}

// Text made up only of white space counts as blank, so a key field holding "  " is treated like an
// empty one.
bool is_blank(std::string_view text) {
  return base::trim_white_space(text).empty();
}

commands::Outcome get_news_settings(commands::Call& call) {
  MIREVAST_TRY(const settings::NewsSettings section, news_settings(call));
  return base::record_json(settings::news_settings_form(), section);
}

// Stores the chosen id and, when one was typed, its key. With providerId "finnhub" and a blank
// apiKey, only the setting is written and the secret "news_finnhub" is left as it was.
commands::Outcome save_news_provider(commands::Call& call) {
  // Out of the arguments first, so that no refusal below leaves the key behind in the call.
  auto api_key = commands::take_secret_text(call, "apiKey");
  // A missing providerId is reported ahead of a failure to read the key, whose result is looked at
  // only afterwards.
  MIREVAST_TRY(const std::string provider_id, commands::required_text(call, "providerId"));
  if (!api_key) {
    return std::unexpected(api_key.error());
  }
  if (is_blank(provider_id)) {
    return std::unexpected(NewsError{NewsError::Kind::no_provider_chosen, {}});
  }
  MIREVAST_TRY(platform::SecretStore* const store, commands::secret_store(call));
  // Written before the key is looked at, so that a provider can be chosen again without typing its
  // key anew.
  MIREVAST_TRY(store_provider_id(call, provider_id));
  if (is_blank(api_key->view())) {
    return Json(nullptr);  // an earlier key of this provider stays
  }
  // The result is kept instead of being tried at once, so that the key is wiped from memory also
  // when storing it failed.
  auto stored = settings::store_provider_api_key(*store, news_key_name(provider_id), *api_key);
  api_key->wipe();
  MIREVAST_TRY(stored);
  return Json(nullptr);
}

// The settings are read first because the name of the key to remove is built from the stored id,
// which the last step overwrites.
commands::Outcome disconnect_news_provider(commands::Call& call) {
  MIREVAST_TRY(const settings::NewsSettings section, news_settings(call));
  if (section.provider_id) {
    MIREVAST_TRY(platform::SecretStore* const store, commands::secret_store(call));
    // A key that cannot be removed stays behind; the provider is forgotten all the same.
    (void)settings::remove_provider_api_key(*store, news_key_name(*section.provider_id));
  }
  MIREVAST_TRY(store_provider_id(call, ""));
  return Json(nullptr);
}

// Fixes the public Finnhub address; the function below takes the address as a parameter, so that a
// caller can point it at another service.
commands::Outcome list_upcoming_news_events(commands::Call& call) {
  return upcoming_news_events(call, kFinnhubBaseUrl);
}

}  // namespace

// Reads both days and the application state from the call, then hands over to the overload that
// takes an AppState.
commands::Outcome upcoming_news_events(const commands::Call& call, std::string_view base_url) {
  MIREVAST_TRY(const std::string from_text, commands::required_text(call, "from"));
  MIREVAST_TRY(const std::string to_text, commands::required_text(call, "to"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const std::vector<EconomicEvent> events,
               news::upcoming_news_events(*state, from_text, to_text, base_url));
  // Starts as an explicit array, so that a range without events answers [].
  Json out = Json::array();
  for (const EconomicEvent& event : events) {
    out.push_back(economic_event_json(event));
  }
  return out;
}

// The tool entry in news_tools.cpp names two of these commands as text, so a rename has to be made
// there too.
void register_news_settings_commands(commands::CommandRegistry& registry) {
  using commands::Kind;
  registry.add({"get_news_settings", Kind::async, kOwner, false, get_news_settings});
  registry.add({"save_news_provider", Kind::async, kOwner, false, save_news_provider});
  registry.add({"disconnect_news_provider", Kind::async, kOwner, false, disconnect_news_provider});
  registry.add(
      {"list_upcoming_news_events", Kind::async, kOwner, false, list_upcoming_news_events});
}

}  // namespace mirevast::news
