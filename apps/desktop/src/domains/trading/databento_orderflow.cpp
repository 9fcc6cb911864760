/*
 * Fetches the last quarter of an hour of futures trades from Databento and sums them into buy and
 * sell volume. DatabentoClient::fetch maps the instrument to a vendor symbol, sends one authorised
 * request with retries, and passes the body to read_trades, which reads one JSON object per line.
 * summarise then adds up the sizes by side and refuses a result without classified volume, without
 * a time or with trades that are too old. Each stage hands its failure on as an OrderflowError,
 * whose kind separates network trouble, provider trouble and data that is not available.
 */
#include "domains/trading/databento_orderflow.hpp"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <vector>

#include "base/base64.hpp"
#include "base/json_parse.hpp"
#include "base/percent_encode.hpp"
#include "base/rfc3339_time.hpp"
#include "base/try.hpp"
#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "net/http_client.hpp"

namespace mirevast::trading {

namespace {

using Nanos = std::chrono::sys_time<std::chrono::nanoseconds>;

constexpr std::string_view kDataset = "GLBX.MDP3";
// Length of the queried span, which ends at the moment of the request.
constexpr auto kWindow = std::chrono::seconds(900);
// Age limit for the newest trade, measured after the answer has been read.
constexpr auto kMaxAge = std::chrono::seconds(1800);
constexpr int kAttempts = 3;
constexpr std::size_t kSnippet = 200;

// `normalised` is compared with the output of databento_symbol's clean-up, so it must be upper
// case and free of "_", "-" and "/"; any other spelling would never match.
struct SymbolRow {
  std::string_view normalised, symbol;
};

constexpr std::array kSymbols = {
    SymbolRow{"ES", "ES.c.0"},      SymbolRow{"ESF", "ES.c.0"},   SymbolRow{"SP500F", "ES.c.0"},
    SymbolRow{"NQ", "NQ.c.0"},      SymbolRow{"NQF", "NQ.c.0"},   SymbolRow{"NASDAQF", "NQ.c.0"},
    SymbolRow{"YM", "YM.c.0"},      SymbolRow{"DOWF", "YM.c.0"},  SymbolRow{"RTY", "RTY.c.0"},
    SymbolRow{"CL", "CL.c.0"},      SymbolRow{"OILF", "CL.c.0"},  SymbolRow{"WTIF", "CL.c.0"},
    SymbolRow{"GC", "GC.c.0"},      SymbolRow{"GOLDF", "GC.c.0"}, SymbolRow{"SI", "SI.c.0"},
    SymbolRow{"SILVERF", "SI.c.0"}, SymbolRow{"ZN", "ZN.c.0"},    SymbolRow{"6E", "6E.c.0"},
    SymbolRow{"EURFUT", "6E.c.0"},
};

OrderflowError provider(std::string text) {
  return {OrderflowError::Kind::provider, std::move(text)};
}

OrderflowError not_available(std::string text) {
  return {OrderflowError::Kind::not_available, std::move(text)};
}

// Start and end as the vendor reads them: RFC 3339 with "+00:00".
std::string query_time(Nanos time) {
  return base::format_utc(time);
}

std::string range_url(std::string_view base_url, std::string_view symbol, Nanos now) {
  // A configured address may end in slashes; dropping them avoids a double slash before "v0".
  while (base_url.ends_with('/')) {
    base_url.remove_suffix(1);
  }
  // Start and end come from the same `now`: at 12:00:00 the query runs from 11:45:00 to 12:00:00.
  // The values are encoded because the "+" of a time offset would otherwise be read as a space in
  // a query.
  return fmt::format(
      "{}/v0/timeseries.get_range?dataset={}&symbols={}&schema=trades&stype_in=continuous&"
      "encoding=json&start={}&end={}",
      base_url, base::percent_encode_component(kDataset), base::percent_encode_component(symbol),
      base::percent_encode_component(query_time(now - kWindow)),
      base::percent_encode_component(query_time(now)));
}

// 429 and 5xx are tried again by the client (net::RetryPolicy); the last one is the result.
OrderflowError status_failure(int status, std::string_view body) {
  // Limits how much of a foreign body can enter a message; a body shorter than 200 bytes is taken
  // whole.
  const std::string snippet(body.substr(0, kSnippet));
  switch (status) {
    case 401:
      return provider(
          "Orderflow-API-Schlüssel wurde abgelehnt. Bitte in den Einstellungen "
          "prüfen.");
    case 403:
      return provider(
          "Der Orderflow-Zugang deckt dieses Instrument oder diesen Datensatz nicht "
          "ab.");
    case 404:
      // An unknown instrument is not_available and not a provider failure, so callers can tell it
      // from a rejected key or an outage.
      return not_available("Der Orderflow-Anbieter kennt dieses Instrument nicht.");
    case 422:
      return provider("Anfrage vom Orderflow-Anbieter abgelehnt: " + snippet);
    case 429:
      return provider("Orderflow-Anbieter drosselt gerade (Rate-Limit). Bitte kurz warten.");
    default:
      break;
  }
  if (status >= 500 && status <= 599) {
    return provider(fmt::format("Orderflow-Anbieter ist gerade nicht erreichbar ({})", status));
  }
  return provider(fmt::format("Unerwartete Antwort ({}): {}", status, snippet));
}

enum class Side { buy, sell, unclassified };

struct Trade {
  double size = 0;
  std::optional<Nanos> time;
  Side side = Side::unclassified;
};

// The trades schema names the resting side: "B" when a buyer hit the ask, "A" when a seller hit
// the bid.
Side side_of(std::string_view text) {
  const std::string side = base::ascii_upper(base::trim_white_space(text));
  if (side == "B") {
    return Side::buy;
  }
  // Any other text counts for neither side, so such a trade adds nothing to the totals.
  return side == "A" ? Side::sell : Side::unclassified;
}

// Reads whole nanoseconds since the Unix epoch from decimal text. Empty text, trailing characters
// or a value beyond 64 bits give none.
std::optional<Nanos> nanos_time(std::string_view text) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
  }
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return Nanos(std::chrono::nanoseconds(value));
}

// A member that is absent or null reads as none; one of the wrong type makes the line unreadable.
template <typename T>
bool read_member(const Json& object, std::string_view name, std::optional<T>& out) {
  // `out` is left untouched when the member is absent or null, so true means "not wrong", not
  // "found".
  const auto it = object.find(name);
  if (it == object.end() || it->is_null()) {
    return true;
  }
  // Two kinds of member are supported: double takes any JSON number, and every other T is treated
  // as text.
  if constexpr (std::is_same_v<T, double>) {
    if (!it->is_number()) {
      return false;
    }
  } else if (!it->is_string()) {
    return false;
  }
  out = it->template get<T>();
  return true;
}

// One line as a trade: none for an unreadable line, a trade of size 0 for one not kept.
std::optional<Trade> read_trade(std::string_view line) {
  const auto parsed = base::parse_json(line);
  if (!parsed || !parsed->is_object()) {
    return std::nullopt;
  }
  const Json& record = *parsed;
  std::optional<double> size;
  std::optional<std::string> ts, side, header_ts;
  // One wrong type spoils the whole line: a "size" sent as text makes it unreadable, while a
  // missing "size" gives 0 and the line still counts as read.
  if (!read_member(record, "size", size) || !read_member(record, "ts_event", ts) ||
      !read_member(record, "side", side)) {
    return std::nullopt;
  }
  // "ts_event" may also sit in the nested "hd" object. That object is checked even when the outer
  // time is present, so a malformed one makes the line unreadable either way.
  if (const auto hd = record.find("hd"); hd != record.end() && !hd->is_null()) {
    if (!hd->is_object() || !read_member(*hd, "ts_event", header_ts)) {
      return std::nullopt;
    }
  }
  Trade trade;
  trade.size = size.value_or(0);
  trade.side = side ? side_of(*side) : Side::unclassified;
  // The outer time wins whenever it is present. If its text cannot be parsed, the trade has no
  // time; the header's time is not tried then.
  if (const auto& stamp = ts ? ts : header_ts) {
    trade.time = nanos_time(*stamp);
  }
  return trade;
}

std::expected<std::vector<Trade>, OrderflowError> read_trades(std::string_view body) {
  std::vector<Trade> trades;
  bool any_read = false;
  bool any_failed = false;
  while (!body.empty()) {
    const std::size_t end = body.find('\n');
    std::string_view line = body.substr(0, end);
    // Without a further newline the rest was the last line, and emptying the body ends the loop;
    // adding 1 to npos would wrap to 0 and start over.
    body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
    line = base::trim_white_space(line);
    if (line.empty()) {
      continue;
    }
    const auto trade = read_trade(line);
    any_read = any_read || trade.has_value();
    any_failed = any_failed || !trade;
    // Lines without a positive size are dropped but have already counted as read, so they do not
    // make the answer look unreadable.
    if (trade && trade->size > 0) {
      trades.push_back(*trade);
    }
  }
  // Single bad lines are tolerated: two good and one bad give the two good trades. It is an error
  // when lines were present and none could be read. An empty body passes as an empty list, which
  // summarise reports as not available.
  if (!any_read && any_failed) {
    return std::unexpected(provider("Antwort des Orderflow-Anbieters konnte nicht gelesen werden"));
  }
  return trades;
}

std::string stale_time_text(Nanos time) {
  std::string text = orderflow_time_text(time);
  // Drops the final zone character and replaces the separator after the ten-character date, which
  // relies on orderflow_time_text giving that layout.
  text.pop_back();
  text[10] = ' ';
  return text + " UTC";
}

std::expected<OrderflowSummary, OrderflowError> summarise(std::string_view instrument,
                                                          const std::vector<Trade>& trades) {
  double buy = 0, sell = 0;
  std::optional<Nanos> latest;
  for (const Trade& t : trades) {
    buy += t.side == Side::buy ? t.size : 0;
    sell += t.side == Side::sell ? t.size : 0;
    // Trades may come in any order, so the newest time is searched for. Unclassified trades count
    // here too, though they add no volume.
    if (t.time && (!latest || *t.time > *latest)) {
      latest = t.time;
    }
  }
  const double total = buy + sell;
  // Also keeps the percentages below from dividing by zero.
  if (total <= 0) {
    return std::unexpected(not_available(
        std::string(instrument) + ": keine klassifizierten Trades im abgefragten Zeitfenster"));
  }
  if (!latest) {
    return std::unexpected(provider("Trades ohne verwertbaren Zeitstempel"));
  }
  // Compares with the clock now and not with the time of the request, so time spent on retries
  // counts towards the age.
  if (std::chrono::system_clock::now() - *latest > kMaxAge) {
    return std::unexpected(
        provider("Orderflow-Daten sind zu alt (letzter Trade: " + stale_time_text(*latest) + ")"));
  }
  // With 30 bought and 10 sold the total is 40: the difference is 20, which is 50 percent of the
  // total, and the shares are 75 and 25 percent.
  return OrderflowSummary{std::string(instrument),
                          buy,
                          sell,
                          buy - sell,
                          buy - sell,
                          (buy - sell) / total * 100,
                          buy / total * 100,
                          sell / total * 100,
                          "databento",
                          *latest};
}

// A single timeout and a used-up overall deadline share one message; every other transport error
// counts as unreachable.
OrderflowError transport_failure(const net::HttpError& error) {
  const bool timed_out =
      error.kind == net::HttpErrorKind::timeout || error.kind == net::HttpErrorKind::deadline;
  return {OrderflowError::Kind::network, timed_out ? "Zeitüberschreitung beim Orderflow-Anbieter"
                                                   : "Orderflow-Anbieter nicht erreichbar"};
}

}  // namespace

std::optional<std::string_view> databento_symbol(std::string_view instrument) {
  std::string normalised;
  // Spellings are folded together before the lookup: " es_f " becomes "ESF" and so finds "ES.c.0".
  for (const char c : base::ascii_upper(base::trim_white_space(instrument))) {
    if (c != '_' && c != '-' && c != '/') {
      normalised += c;
    }
  }
  for (const SymbolRow& row : kSymbols) {
    if (row.normalised == normalised) {
      // The view refers to a string literal in the table, so it stays valid after the call.
      return row.symbol;
    }
  }
  return std::nullopt;
}

DatabentoClient::DatabentoClient(platform::SecretText api_key, std::string base_url,
                                 DatabentoTiming timing)
    : api_key_(std::move(api_key)), base_url_(std::move(base_url)), timing_(timing) {}

std::expected<OrderflowSummary, OrderflowError> DatabentoClient::fetch(
    std::string_view instrument) {
  // A blank key and an unknown instrument are both settled before anything is sent, so neither
  // costs a request.
  if (base::trim_white_space(api_key_.view()).empty()) {
    return std::unexpected(provider("Kein Orderflow-API-Schlüssel hinterlegt."));
  }
  const auto symbol = databento_symbol(instrument);
  if (!symbol) {
    return std::unexpected(
        not_available(std::string(instrument) +
                      ": echter Orderflow existiert nur für börsengehandelte Instrumente "
                      "(Futures), nicht für Spot-FX"));
  }
  // Read once, so both ends of the queried span fit together. The cast is needed because the
  // system clock's own resolution differs between platforms.
  const auto now =
      std::chrono::time_point_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now());
  net::HttpTimeouts timeouts;
  timeouts.total = timing_.request_timeout;
  const net::HttpClient client(timeouts);
  net::HttpRequest request;
  request.url = range_url(base_url_, *symbol, now);
  // Basic authentication with the key as user name and an empty password, hence the colon with
  // nothing after it.
  request.secret_headers.push_back(
      {"Authorization", "Basic " + base::base64_encode(std::string(api_key_.view()) + ":")});
  request.retry = {.attempts = kAttempts, .first_wait = timing_.first_wait};
  auto response = client.send(request);
  // Stands before the first return that follows the send, so the header is wiped on success and
  // failure alike. front() is right as long as this is the one secret header.
  platform::wipe_string(request.secret_headers.front().value);
  if (!response) {
    return std::unexpected(transport_failure(response.error()));
  }
  // An answer with an error status is still a response, so it is judged here and not by the
  // transport check above.
  if (response->status < 200 || response->status > 299) {
    return std::unexpected(status_failure(response->status, response->body));
  }
  MIREVAST_TRY(const auto trades, read_trades(response->body));
  return summarise(instrument, trades);
}

}  // namespace mirevast::trading
