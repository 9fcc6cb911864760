/*
 * Fetches the economic calendar for the connected provider. It goes from the stored settings to
 * the provider's key and then to the request, and each step that fails ends the call with its own
 * kind of NewsError, so that a caller can tell a missing connection from a missing key or a bad
 * date.
 */
#include "domains/news/upcoming_events.hpp"

#include <chrono>
#include <string>

#include "base/calendar_date.hpp"
#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/settings/credentials.hpp"
#include "domains/settings/service_settings.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::news {

namespace {

// The one provider id for which a fetch exists; another stored id ends as not_implemented.
constexpr std::string_view kImplemented = "finnhub";

// The refused text travels in the error, so that the message can show what was entered.
std::expected<std::chrono::year_month_day, NewsError> range_date(std::string_view text) {
  const auto date = base::parse_calendar_date(text);
  if (!date) {
    return std::unexpected(NewsError{NewsError::Kind::invalid_date, std::string(text)});
  }
  return *date;
}

// The pooled connection is given back when this returns, so none is held by this path during the
// request to the calendar service.
std::expected<settings::NewsSettings, NewsError> stored_news_settings(runtime::AppState& state) {
  auto connection = state.pool->acquire();
  if (!connection) {
    return std::unexpected(NewsError{NewsError::Kind::database, connection.error().message});
  }
  auto section = settings::load_news_settings(connection->get(), *state.secrets);
  if (!section) {
    return std::unexpected(NewsError{NewsError::Kind::database, section.error().message});
  }
  return std::move(*section);
}

}  // namespace

// Saving, removing and loading a key all build its name here; a change would leave keys already
// stored under the old name unfound.
std::string news_key_name(std::string_view provider_id) {
  return "news_" + std::string(provider_id);
}

std::expected<std::vector<EconomicEvent>, NewsError> upcoming_news_events(
    runtime::AppState& state, std::string_view from, std::string_view to,
    std::string_view base_url) {
  // Has to come first, since stored_news_settings dereferences the store.
  if (!state.secrets) {
    return std::unexpected(
        NewsError{NewsError::Kind::key_store, "no credential store in the application state"});
  }
  MIREVAST_TRY(const settings::NewsSettings section, stored_news_settings(state));
  if (!section.provider_id) {
    return std::unexpected(NewsError{NewsError::Kind::not_connected, {}});
  }
  // save_news_provider accepts any id that is not blank, so an id without a fetch can reach this
  // point.
  if (*section.provider_id != kImplemented) {
    return std::unexpected(NewsError{NewsError::Kind::not_implemented, *section.provider_id});
  }
  auto api_key = settings::load_provider_api_key(*state.secrets, news_key_name(kImplemented));
  if (!api_key) {
    return std::unexpected(NewsError{NewsError::Kind::key_store,
                                     platform::describe(api_key.error()), api_key.error().kind});
  }
  // Two layers: the outer result failed if the store could not be read, and the inner one is empty
  // if it holds no key.
  if (!*api_key) {
    return std::unexpected(NewsError{NewsError::Kind::no_api_key, {}});
  }
  // Both days are parsed before the request, so a malformed one is answered without asking the
  // service.
  MIREVAST_TRY(const auto first, range_date(from));
  MIREVAST_TRY(const auto last, range_date(to));
  auto events = fetch_economic_calendar((*api_key)->view(), first, last, base_url);
  (*api_key)->wipe();
  return events;
}

}  // namespace mirevast::news
