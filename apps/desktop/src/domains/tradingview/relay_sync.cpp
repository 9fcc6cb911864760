/*
 * Pulls one batch of events from the relay per call and turns it into stored rows.
 * sync_relay_events fixes the account scope, fetch_for reads the connection, secret and highest
 * held number and makes the request, and still_current looks at account and connection again
 * before any event of the answer is written. The elements then pass through store_event one by
 * one, and acknowledge comes last, so a database error on the way returns before the relay is told
 * to forget anything. Fetched carries what these steps share.
 */
#include "domains/tradingview/relay_sync.hpp"

#include <algorithm>
#include <limits>
#include <numeric>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "base/rfc3339_time.hpp"
#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "domains/tradingview/connection_secret.hpp"
#include "domains/tradingview/footprint_payload.hpp"
#include "domains/tradingview/relay_client.hpp"
#include "domains/tradingview/tradingview_access.hpp"
#include "domains/tradingview/tradingview_store.hpp"
#include "logging/logging.hpp"

namespace mirevast::tradingview {

namespace {

constexpr std::string_view kTarget = "mirevast::tradingview";
constexpr std::string_view kUnreachable = "relay_unreachable";
constexpr std::string_view kIncompleteCandle = "Kerzendaten (OHLC) fehlen oder sind unvollständig";
// The relay's numbers are unsigned 64-bit, the store's are signed: a number above this bound would
// turn negative in the casts below.
constexpr auto kLargestStored =
    static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
// The relay numbers its events one after another: a number this far beyond the highest held is
// no event's, and taken as the next "since_id" it would skip every later one for good.
constexpr std::uint64_t kLargestStep = 1'000'000'000;
constexpr std::string_view kInvalidEvents =
    "Das Relay hat {} ungültige Events gesendet (ohne lesbare oder mit unplausibler Nummer); sie "
    "wurden nicht übernommen.";

// known means an earlier run stored the event, and failed means the event is stored but gave no
// bar. A database failure is no Outcome; it travels as the error side of DbResult.
enum class Outcome { known, parsed, failed };

// The payload as stored: compact, every object's members sorted by name.
std::string stored_payload(const Json& payload) {
  // The conversion does the sorting, because nlohmann::json keeps object members in a std::map:
  // {"b":1,"a":2} is stored as {"a":2,"b":1}.
  return nlohmann::json(payload).dump();
}

std::string fired_at_text(const RelayEvent& event) {
  // When the firing time cannot be written as text, the time of receipt takes its place.
  return base::format_utc_millis(event.fired_at).value_or(event.received_at);
}

std::string bar_time_text(const RawPayload& payload, const std::string& fired_at) {
  // The bound is tested before the cast, which would make a larger timestamp negative. A missing
  // timestamp, one too large and one the formatter refuses all end at the firing time.
  if (payload.timestamp && *payload.timestamp <= kLargestStored) {
    if (auto text = base::format_utc_millis(static_cast<std::int64_t>(*payload.timestamp))) {
      return std::move(*text);
    }
  }
  return fired_at;
}

// Must run inside store_event's transaction, since a failure at any step returns at once and
// leaves the later steps undone. The bar goes in before its levels because they are attached
// through the bar_id that the upsert gives back.
DbResult<void> store_bar(sqlite3* db, std::int64_t connection_id, std::int64_t event_id,
                         const RelayEvent& event, const ParsedFootprint& bar,
                         std::string_view bar_time) {
  MIREVAST_TRY(set_event_parse_status(db, event_id, "parsed", std::nullopt));
  MIREVAST_TRY(const std::int64_t bar_id,
               upsert_footprint_bar(
                   db, {connection_id, event_id, event.symbol, bar.ticker_id, event.timeframe,
                        bar_time, &bar.figures, bar.data_quality, bar.footprint_source}));
  // The upsert may have met a bar written by an earlier event for the same candle, so the levels
  // are replaced, not added to.
  MIREVAST_TRY(replace_imbalances(db, bar_id, bar.levels));
  MIREVAST_TRY(mark_stream_live(db, connection_id, event.symbol, event.timeframe));
  return mark_connection_live(db, connection_id);
}

// One event's statements as one unit.
DbResult<Outcome> store_event(sqlite3* db, const TradingViewConnection& connection,
                              const RelayEvent& event) {
  Outcome outcome = Outcome::known;
  // The lambda can answer only success or a database error, so the outcome leaves through the
  // captured variable. It keeps its initial value, known, on the early return for an event already
  // held.
  auto stored = db::in_immediate_transaction(db, [&]() -> DbResult<void> {
    const std::string fired_at = fired_at_text(event);
    const std::string raw = stored_payload(event.payload);
    // The cast of event.id relies on the caller having passed the number through is_plausible,
    // which keeps it within the signed range.
    MIREVAST_TRY(const auto event_id,
                 insert_event(db, {connection.id, connection.integration_id, event.event_id,
                                   static_cast<std::int64_t>(event.id), event.symbol,
                                   event.timeframe, fired_at, raw}));
    if (!event_id) {
      return {};  // stored by an earlier run: handled, and not counted again
    }
    auto payload = read_footprint_payload(event.payload);
    std::optional<ParsedFootprint> bar;
    if (payload) {
      bar = footprint_from_payload(*payload);
    }
    // Two causes meet here: an unreadable payload brings its own error text, a readable one
    // without a complete candle gets kIncompleteCandle. The lambda still succeeds, so the raw
    // event stays stored and the run goes on to the next one.
    if (!bar) {
      outcome = Outcome::failed;
      return set_event_parse_status(db, *event_id, "failed",
                                    payload ? std::string(kIncompleteCandle) : payload.error());
    }
    outcome = Outcome::parsed;
    return store_bar(db, connection.id, *event_id, event, *bar, bar_time_text(*payload, fired_at));
  });
  // The error wins over outcome, which may already say parsed although the storing did not finish.
  if (!stored) {
    return std::unexpected(std::move(stored.error()));
  }
  return outcome;
}

// The answer's positions by the relay's number, lowest first; equal ones keep their order.
std::vector<std::size_t> ascending(const std::vector<RelayElement>& elements) {
  // Positions are sorted and the elements stay where they are. An element without a number counts
  // as 0 and comes first: ids 7, none, 5 give the order 1, 2, 0.
  std::vector<std::size_t> order(elements.size());
  std::iota(order.begin(), order.end(), 0);
  std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
    return elements[a].id.value_or(0) < elements[b].id.value_or(0);
  });
  return order;
}

// since is the number the request was made with. It is kept here so that the whole answer is
// judged against one value, even while storing events raises the highest number in the database.
struct Fetched {
  TradingViewConnection connection;
  platform::SecretText secret;
  std::uint64_t since = 0;
  std::vector<RelayElement> elements;
};

// At most kLargestStored, and no further past the highest number held than kLargestStep; a
// number at or below it is an event offered again.
bool is_plausible(std::uint64_t id, std::uint64_t since) {
  // The order of the tests matters: the unsigned subtraction is reached only when id is above
  // since, so it cannot wrap. With since 100, id 40 passes as an old event, 1'000'000'100 still
  // passes and 1'000'000'101 does not.
  return id <= kLargestStored && (id <= since || id - since <= kLargestStep);
}

// Steps up to the relay's answer: the connection, its secret, the request; a failed request
// marks the connection.
TvResult<Fetched> fetch_for(runtime::AppState& state, std::string_view scope) {
  MIREVAST_TRY(auto found,
               with_database(state, [&](sqlite3* db) { return find_connection(db, scope); }));
  if (!found) {
    return std::unexpected(tradingview_error(ErrorKind::no_connection));
  }
  const TradingViewConnection connection = std::move(*found);
  MIREVAST_TRY(platform::SecretStore* const store, secrets_of(state));
  MIREVAST_TRY(auto secret, read_connection_secret(*store, scope, connection.integration_id));
  if (!secret) {
    return std::unexpected(tradingview_error(ErrorKind::no_connection_secret));
  }
  MIREVAST_TRY(const std::int64_t since, with_database(state, [&](sqlite3* db) {
                 return relay_seq_watermark(db, connection.id, connection.integration_id);
               }));
  // One request per run, with no loop for further events. No pooled connection is held meanwhile,
  // because each with_database call borrows one for its own work only.
  auto elements = fetch_relay_events(connection.relay_base_url, connection.integration_id, *secret,
                                     static_cast<std::uint64_t>(since), kEventPage);
  if (!elements) {
    // If the marking itself fails, that database error is answered in place of the relay's.
    MIREVAST_TRY(with_database(state, [&](sqlite3* db) {
      return mark_connection_error(db, connection.id, scope, kUnreachable);
    }));
    return std::unexpected(std::move(elements.error()));
  }
  return Fetched{connection, std::move(*secret), static_cast<std::uint64_t>(since),
                 std::move(*elements)};
}

// Nothing is written when the account changed or the connection went while the relay answered.
TvResult<void> still_current(runtime::AppState& state, std::string_view scope,
                             std::int64_t connection_id) {
  // The scope is resolved again rather than reused, because the request may have taken long enough
  // for another sign-in.
  MIREVAST_TRY(const std::string again, account_scope(state));
  if (again != scope) {
    return std::unexpected(tradingview_error(ErrorKind::account_switched));
  }
  MIREVAST_TRY(const bool there, with_database(state, [&](sqlite3* db) {
                 return connection_exists(db, connection_id, scope);
               }));
  if (!there) {
    return std::unexpected(tradingview_error(ErrorKind::connection_replaced));
  }
  // The poll is noted as soon as both checks pass and before any event is stored, so the note
  // stands even if storing an event fails later.
  return with_database(
      state, [&](sqlite3* db) { return mark_connection_polled(db, connection_id, scope); });
}

// A known event moves neither counter, so the sum may fall short of events_fetched: of three
// events, one held already, one parsed and one failed give 3, 1 and 1.
void count(RelayPollResult& result, Outcome outcome) {
  if (outcome == Outcome::parsed) {
    ++result.events_parsed;
  } else if (outcome == Outcome::failed) {
    ++result.events_failed;
  }
}

// The relay forgets every id acknowledged; only plausible ones are remembered here.
void acknowledge(runtime::AppState& state, const Fetched& fetched,
                 const std::vector<std::uint64_t>& ids) {
  const TradingViewConnection& connection = fetched.connection;
  // ids also names elements that were read only as far as their number or were numbered
  // implausibly, so the relay is told to drop those too.
  auto acked =
      ack_relay_events(connection.relay_base_url, connection.integration_id, fetched.secret, ids);
  if (!acked) {
    logging::warn(kTarget, "the relay did not take the acknowledgement",
                  {{"error", describe(acked.error())}});
    return;
  }
  // The maximum does not depend on the order of the answer: with since 10, the ids 12,
  // 5'000'000'000 and 11 give 12. Only plausible ids enter it, so the cast below stays in range.
  std::uint64_t highest = 0;
  for (const std::uint64_t id : ids) {
    if (is_plausible(id, fetched.since)) {
      highest = std::max(highest, id);
    }
  }
  if (auto noted = with_database(state,
                                 [&](sqlite3* db) {
                                   return record_acknowledged(db, connection.id,
                                                              connection.integration_id,
                                                              static_cast<std::int64_t>(highest));
                                 });
      !noted) {
    logging::warn(kTarget, "the acknowledged relay number was not recorded",
                  {{"error", describe(noted.error())}});
  }
}

}  // namespace

Json relay_poll_result_json(const RelayPollResult& result) {
  // events_invalid has no key of its own and shows only through the text of the notice.
  return Json{{"eventsFetched", result.events_fetched},
              {"eventsParsed", result.events_parsed},
              {"eventsFailed", result.events_failed},
              {"notice", result.events_invalid == 0
                             ? Json(nullptr)
                             : Json(fmt::format(kInvalidEvents, result.events_invalid))}};
}

TvResult<RelayPollResult> sync_relay_events(runtime::AppState& state) {
  MIREVAST_TRY(const std::string scope, account_scope(state));
  MIREVAST_TRY(Fetched fetched, fetch_for(state, scope));
  MIREVAST_TRY(still_current(state, scope, fetched.connection.id));

  RelayPollResult result;
  result.events_fetched = fetched.elements.size();
  std::vector<std::uint64_t> ids;
  ids.reserve(fetched.elements.size());
  // The number is taken from the element, not from its event, so an element whose event could not
  // be read is still acknowledged if its number was legible. One without a number cannot be.
  for (const RelayElement& element : fetched.elements) {
    if (element.id) {
      ids.push_back(*element.id);
    }
  }
  for (const std::size_t at : ascending(fetched.elements)) {
    const RelayElement& element = fetched.elements[at];
    // One bad element does not stop the run: it is logged and counted, no row is written for it,
    // and the loop goes on.
    if (!element.event) {
      logging::warn(kTarget, "a relay event could not be read",
                    {{"id", element.id ? std::to_string(*element.id) : "none"},
                     {"error", element.event.error()}});
      ++result.events_failed;
      ++result.events_invalid;
      continue;
    }
    if (!is_plausible(element.event->id, fetched.since)) {
      logging::warn(
          kTarget, "a relay event's number is implausible",
          {{"id", std::to_string(element.event->id)}, {"since", std::to_string(fetched.since)}});
      ++result.events_failed;
      ++result.events_invalid;
      continue;
    }
    // A database error ends the run here. With ids 5, 6 and 7 and a failure at 6, event 5 stays
    // stored, 7 is not tried and nothing is acknowledged.
    MIREVAST_TRY(const Outcome outcome, with_database(state, [&](sqlite3* db) {
                   return store_event(db, fetched.connection, *element.event);
                 }));
    count(result, outcome);
  }
  // Reached only when no element met a database error; an answer without any numbers causes no
  // second request.
  if (!ids.empty()) {
    acknowledge(state, fetched, ids);
  }
  return result;
}

}  // namespace mirevast::tradingview
