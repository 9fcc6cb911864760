/*
 * Builds one request for the range, sends it and sorts the outcome: transport failures and
 * unreadable bodies become network errors, statuses outside 200 to 299 provider errors, and the
 * rest goes through read_calendar_reply into events.
 */
#include "domains/news/finnhub_calendar.hpp"

#include <fmt/format.h>

#include <string>

#include "base/calendar_date.hpp"
#include "domains/news/calendar_reply.hpp"
#include "net/status_text.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::news {

namespace {

constexpr std::string_view kUnreadable = "Antwort von Finnhub konnte nicht gelesen werden.";

NewsError network(std::string_view text) {
  return {NewsError::Kind::network, std::string(text)};
}

// Both kinds of time limit share one text; `other` leaves the switch for the general one at the
// end.
NewsError describe_finnhub_failure(const net::HttpError& failure) {
  switch (failure.kind) {
    case net::HttpErrorKind::timeout:
    case net::HttpErrorKind::deadline:
      return network("Zeitüberschreitung bei der Verbindung zu Finnhub.");
    case net::HttpErrorKind::too_large:
      return network(net::kAnswerTooLargeText);
    case net::HttpErrorKind::connect:
      return network("Verbindung zu Finnhub fehlgeschlagen (keine Netzwerkverbindung?).");
    case net::HttpErrorKind::other:
      break;
  }
  return network("Netzwerkfehler bei der Verbindung zu Finnhub.");
}

// "403 Forbidden"; a status without a standard phrase says so.
std::string status_with_phrase(int status) {
  // A text that is only the number means no phrase is known, so 599 would become "599 <unknown
  // status code>".
  std::string text = net::http_status_text(static_cast<std::uint16_t>(status));
  if (text == std::to_string(status)) {
    text += " <unknown status code>";
  }
  return text;
}

}  // namespace

std::expected<std::vector<EconomicEvent>, NewsError> fetch_economic_calendar(
    std::string_view api_key, std::chrono::year_month_day from, std::chrono::year_month_day to,
    std::string_view base_url, const net::HttpClient& client) {
  net::HttpRequest request;
  request.url = fmt::format("{}/api/v1/calendar/economic?from={}&to={}", base_url,
                            base::calendar_date_text(from), base::calendar_date_text(to));
  // The key travels in a header, which keeps it out of the URL.
  request.secret_headers.push_back({"X-Finnhub-Token", std::string(api_key)});
  auto response = client.send(request);
  // Wiped before the response is examined, so the failure returns below are covered as well. This
  // clears the request's copy; the caller still owns the text behind api_key.
  platform::wipe_string(request.secret_headers.front().value);
  if (!response) {
    return std::unexpected(describe_finnhub_failure(response.error()));
  }
  // Tested ahead of the general range check, which would otherwise catch 429 and lose the advice
  // to wait.
  if (response->status == 429) {
    return std::unexpected(
        NewsError{NewsError::Kind::provider,
                  "Finnhub-Rate-Limit erreicht (60 Anfragen/Minute im Free-Tier) — bitte kurz "
                  "warten."});
  }
  if (response->status < 200 || response->status > 299) {
    return std::unexpected(
        NewsError{NewsError::Kind::provider, "Wirtschaftskalender konnte nicht geladen werden (" +
                                                 status_with_phrase(response->status) + ")"});
  }
  // A success status does not settle it: a body that is not a calendar reply still ends as a
  // network error.
  auto raw = read_calendar_reply(response->body);
  if (!raw) {
    return std::unexpected(network(kUnreadable));
  }
  // One clock reading serves as the fallback time for all events of this reply.
  return to_economic_events(std::move(*raw), std::chrono::system_clock::now());
}

}  // namespace mirevast::news
