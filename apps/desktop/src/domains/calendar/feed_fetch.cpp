/*
 * Asks a server for a calendar unless it is unchanged since the given validators, and sorts the
 * outcome into unchanged, a body with fresh validators, or a German text. A failure before any
 * status arrives is worded by unreachable_text, a refused status by status_text. Nothing is kept
 * between calls, so the returned validators have to be stored and passed in again for the next
 * request to be conditional.
 */
#include "domains/calendar/feed_fetch.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <chrono>

#include "base/utf8.hpp"
#include "domains/calendar/ics_import.hpp"
#include "net/http_client.hpp"

namespace mirevast::calendar {

namespace {

constexpr std::chrono::seconds kFeedTime(20);

// The cause is tested before the kind: an error with the cause tls is named as such even if its
// kind is timeout. An error that matches no case keeps the first text.
std::string unreachable_text(const net::HttpError& error) {
  std::string_view reason = "Verbindung fehlgeschlagen";
  if (error.cause == net::HttpCause::tls) {
    reason = "TLS-Fehler";
  } else if (error.cause == net::HttpCause::too_many_redirects) {
    reason = "zu viele Weiterleitungen";
  } else if (error.cause == net::HttpCause::insecure_address) {
    reason = "unverschlüsselte Weiterleitung";
  } else if (error.kind == net::HttpErrorKind::timeout ||
             error.kind == net::HttpErrorKind::deadline) {
    reason = "Zeitüberschreitung";
  }
  return fmt::format("Der Kalender ist nicht erreichbar ({}).", reason);
}

// Visible ASCII and tabs only; anything else counts as no marker.
std::optional<std::string> marker(const net::HttpResponse& response, std::string_view name) {
  const auto value = response.header(name);
  // A byte outside ASCII fails whether char is signed (negative, so below 32) or unsigned (above
  // 126).
  if (!value ||
      !std::ranges::all_of(*value, [](char c) { return c == '\t' || (c >= 32 && c <= 126); })) {
    return std::nullopt;
  }
  return std::string(*value);
}

std::string status_text(int status) {
  if (status == 401 || status == 403) {
    return "Der Kalender lehnt den Zugriff ab. Die Adresse wurde vermutlich beim Anbieter "
           "zurückgezogen.";
  }
  if (status == 404) {
    return "Unter dieser Adresse liegt kein Kalender mehr.";
  }
  return fmt::format("Der Kalender-Server antwortete mit Status {}.", status);
}

}  // namespace

std::expected<FeedFetch, std::string> fetch_calendar_feed(std::string_view url,
                                                          const FeedValidators& validators) {
  net::HttpRequest request;
  request.url = std::string(url);
  request.https_to_any_host = true;
  request.body_limit = kCalendarTextLimit;
  if (validators.etag) {
    request.headers.push_back({"If-None-Match", *validators.etag});
  }
  if (validators.last_modified) {
    request.headers.push_back({"If-Modified-Since", *validators.last_modified});
  }
  // A client of its own: no connection is shared with another feed.
  const net::HttpClient client(net::HttpTimeouts{kFeedTime, kFeedTime, std::nullopt});
  auto stream = client.open(request);
  if (!stream) {
    // This answer was too big rather than out of reach, so it shares the text of a body that fails
    // to read below.
    if (stream.error().kind == net::HttpErrorKind::too_large) {
      return std::unexpected(std::string("Die Antwort des Kalender-Servers war nicht lesbar."));
    }
    return std::unexpected(unreachable_text(stream.error()));
  }
  const int status = stream->status();
  // Has to come before the range check, which would turn 304 into a failure text.
  if (status == 304) {
    return FeedNotModified{};
  }
  if (status < 200 || status > 299) {
    return std::unexpected(status_text(status));
  }
  net::HttpResponse head{status, stream->headers(), {}};
  auto body = stream->read_to_string();
  if (!body) {
    return std::unexpected(std::string("Die Antwort des Kalender-Servers war nicht lesbar."));
  }
  // A header that is absent or refused by marker leaves its validator empty, and a request built
  // from it omits that condition.
  return FeedFetched{base::to_valid_utf8(*body),
                     FeedValidators{marker(head, "etag"), marker(head, "last-modified")}};
}

}  // namespace mirevast::calendar
