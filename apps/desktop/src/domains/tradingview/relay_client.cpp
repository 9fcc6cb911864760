/*
 * Turns each relay operation into one HTTP request and its answer into a typed result or a
 * `TradingViewError`. The operations that carry a secret first check where it would go, then build
 * a `SecretRequest`, pass it to `exchange` and, except for the deletion, hand the open stream to
 * `read_answer`. `exchange` deals with transport failures and refusals, so `read_answer` sees only
 * success statuses. Bodies are read chunk by chunk under a byte limit. The functions share no
 * state; a secret's copy lives as long as its request object.
 */
#include "domains/tradingview/relay_client.hpp"

#include <fmt/format.h>

#include <type_traits>

#include "base/try.hpp"
#include "base/utf8.hpp"
#include "domains/tradingview/relay_url.hpp"
#include "logging/logging.hpp"

namespace mirevast::tradingview {

namespace {

constexpr std::string_view kTarget = "mirevast::tradingview";
// Enough bytes for the quoted characters of a refusal, however wide they are.
constexpr std::size_t kRefusalBytes = kQuotedBodyChars * 4;
// Past kAnswerLimit, whether the length was announced, read or both.
constexpr std::string_view kAnswerTooLarge = "Die Antwort ist größer als 16 MiB.";

// Each context is the part before the colon in `http_error`. It appears only when the relay
// answered with a status outside 200 to 299; transport failures and unreadable answers have texts
// of their own.
constexpr std::string_view kProvisionContext = "Integration konnte nicht angelegt werden";
constexpr std::string_view kRotateContext = "Secret-Rotation fehlgeschlagen";
constexpr std::string_view kDeleteContext = "Integration konnte nicht gelöscht werden";
constexpr std::string_view kFetchContext = "Events konnten nicht abgerufen werden";
constexpr std::string_view kAckContext = "Bestätigung (ack) fehlgeschlagen";

TradingViewError invalid_answer(std::string_view why) {
  return tradingview_error(ErrorKind::relay_invalid_answer, std::string(why));
}

// The transport's own message goes to the log only, while the user gets a fixed German sentence.
// An oversized answer becomes `relay_invalid_answer` rather than `relay_network`, because the
// relay was reached and it is the answer that cannot be used.
TradingViewError network_error(const net::HttpError& failure) {
  logging::warn(kTarget, "relay request failed", {{"error", failure.message}});
  switch (failure.kind) {
    case net::HttpErrorKind::timeout:
    case net::HttpErrorKind::deadline:
      return tradingview_error(ErrorKind::relay_network,
                               "Zeitüberschreitung beim Warten auf das Relay.");
    case net::HttpErrorKind::too_large:
      return invalid_answer(kAnswerTooLarge);
    case net::HttpErrorKind::connect:
      return tradingview_error(ErrorKind::relay_network, "Verbindung zum Relay fehlgeschlagen.");
    case net::HttpErrorKind::other:
      break;
  }
  return tradingview_error(ErrorKind::relay_network,
                           "Die Anfrage an das Relay ist fehlgeschlagen.");
}

// A request that carries the admin key or a secret in `secret`; the caller's secret is copied
// into it and wiped again when the request goes.
class SecretRequest {
 public:
  // The secret is the first and only entry of `secret_headers`. The destructor wipes `front()`, so
  // that entry must stay in place; further headers belong in `headers`, as the acknowledgement
  // does it.
  SecretRequest(std::string method, std::string url, net::SecretHeader secret) {
    request_.method = std::move(method);
    request_.url = std::move(url);
    request_.secret_headers.push_back(std::move(secret));
  }
  // A copy would hold the secret a second time. Deleting the copy operations also leaves the class
  // without move operations, so the factories below must build their result in place.
  SecretRequest(const SecretRequest&) = delete;
  SecretRequest& operator=(const SecretRequest&) = delete;
  ~SecretRequest() { platform::wipe_string(request_.secret_headers.front().value); }

  net::HttpRequest& get() { return request_; }

 private:
  net::HttpRequest request_;
};

SecretRequest admin_request(std::string method, std::string url,
                            const platform::SecretText& admin_key) {
  // The braced return constructs the object directly in the caller, which is what lets a type that
  // can be neither copied nor moved be returned. It needs the constructor to stay non-explicit.
  return {std::move(method), std::move(url),
          net::SecretHeader{"X-Admin-Key", std::string(admin_key.view())}};
}

SecretRequest bearer_request(std::string method, std::string url,
                             const platform::SecretText& secret) {
  return {std::move(method), std::move(url),
          net::SecretHeader{"Authorization", fmt::format("Bearer {}", secret.view())}};
}

// At most `limit` bytes of the body; false in `.second` when there were more.
std::expected<std::pair<std::string, bool>, net::HttpError> read_at_most(net::HttpStream& stream,
                                                                         std::size_t limit) {
  // `body` never grows beyond `limit`, so the subtraction below cannot wrap. With a limit of 800
  // and 700 bytes held, a chunk of 150 adds 100 and yields false. A chunk of exactly 100 fits, and
  // the next call decides whether the body ended there, which yields true.
  std::string body;
  while (true) {
    // A read error returns at once and the bytes gathered so far are dropped.
    MIREVAST_TRY(auto chunk, stream.next_chunk());
    if (!chunk) {
      return std::pair{std::move(body), true};
    }
    if (chunk->size() > limit - body.size()) {
      body.append(chunk->substr(0, limit - body.size()));
      return std::pair{std::move(body), false};
    }
    body.append(*chunk);
  }
}

// "context: body", the body as far as it is text, cut to its first characters.
TradingViewError http_error(net::HttpStream& stream, std::string_view context) {
  // Whether the body was longer does not matter here, only its beginning is quoted. The byte limit
  // may cut through a character, so the text is made valid UTF-8 before it is cut to 200
  // characters. When reading fails, the quote is empty, but the context and the status still reach
  // the caller.
  auto read = read_at_most(stream, kRefusalBytes);
  const std::string body = read ? base::to_valid_utf8(read->first) : std::string();
  const std::string quoted(base::utf8_prefix(body, kQuotedBodyChars));
  TradingViewError error =
      tradingview_error(ErrorKind::relay_http, fmt::format("{}: {}", context, quoted));
  error.status = static_cast<std::uint16_t>(stream.status());
  return error;
}

bool is_success(int status) {
  return status >= 200 && status <= 299;
}

// Sends the request; a success answer's status, or the refusal as the relay error.
TvResult<net::HttpStream> exchange(const net::HttpClient& client, const net::HttpRequest& request,
                                   std::string_view context) {
  // An error here means that no answer came at all. A refusal such as 404 arrives as an open
  // stream and is told apart by its status below.
  auto stream = client.open(request);
  if (!stream) {
    return std::unexpected(network_error(stream.error()));
  }
  if (!is_success(stream->status())) {
    return std::unexpected(http_error(*stream, context));
  }
  // The body is still unread at this point; the caller reads it from the stream or drops it.
  return std::move(*stream);
}

TvResult<std::string> success_body(net::HttpStream& stream) {
  // Too much data shows in two ways: the client reports `too_large` itself, or `read_at_most`
  // stops at the limit and returns false. Both give the same message, and a cut body is never
  // passed on to be parsed.
  auto read = read_at_most(stream, kAnswerLimit);
  if (!read && read.error().kind == net::HttpErrorKind::too_large) {
    return std::unexpected(invalid_answer(kAnswerTooLarge));
  }
  if (!read) {
    logging::warn(kTarget, "relay answer broke off", {{"error", read.error().message}});
    return std::unexpected(invalid_answer("Die Antwort brach vor ihrem Ende ab."));
  }
  if (!read->second) {
    return std::unexpected(invalid_answer(kAnswerTooLarge));
  }
  return std::move(read->first);
}

// Joins the bounded reading with one of the parsers from relay_answers.hpp, whose German reason
// becomes the text of a `relay_invalid_answer`. `T` is deduced from the parser that is passed in.
template <typename T>
TvResult<T> read_answer(net::HttpStream& stream,
                        std::expected<T, std::string> (*read)(std::string_view)) {
  MIREVAST_TRY(const std::string body, success_body(stream));
  auto answer = read(body);
  if (!answer) {
    return std::unexpected(invalid_answer(answer.error()));
  }
  // An acknowledgement has no value to move out, since dereferencing an `expected<void>` yields
  // void, so this case needs its own branch.
  if constexpr (std::is_void_v<T>) {
    return {};
  } else {
    return std::move(*answer);
  }
}

// The checks before a secret leaves: the address as libcurl reads it, and the id in its path.
TvResult<void> check_destination(std::string_view base_url, std::string_view integration_id) {
  // Must run before a request is built, as the id is put into the path without escaping. An id
  // containing "/" or "?" would change which resource is addressed; the check admits neither.
  MIREVAST_TRY(check_relay_url(base_url));
  if (!is_valid_integration_id(integration_id)) {
    return std::unexpected(invalid_answer("Die Integrations-ID ist ungültig."));
  }
  return {};
}

std::string integration_path(std::string_view base_url, std::string_view integration_id) {
  return fmt::format("{}/admin/integrations/{}", base_url, integration_id);
}

}  // namespace

// Every failure, from a refused connection to a status such as 503, comes back as false without a
// reason. The address is not checked here, as no secret travels with this request.
bool check_relay_health(std::string_view base_url, const net::HttpClient& client) {
  net::HttpRequest request;
  request.url = fmt::format("{}/health", base_url);
  auto stream = client.open(request);
  return stream && is_success(stream->status());
}

TvResult<ProvisionedIntegration> provision_integration(std::string_view base_url,
                                                       const platform::SecretText& admin_key,
                                                       const net::HttpClient& client) {
  // Only the address can be checked, because the integration gets its id from this very request.
  MIREVAST_TRY(check_relay_url(base_url));
  SecretRequest request =
      admin_request("POST", fmt::format("{}/admin/integrations", base_url), admin_key);
  // `stream` is declared after `request` and is therefore destroyed first, so the request and its
  // secret outlive the reading of the answer. The other operations keep the same order.
  MIREVAST_TRY(auto stream, exchange(client, request.get(), kProvisionContext));
  return read_answer(stream, &read_provisioned_integration);
}

// Does not compare the id in the answer with the one asked for; `rotate_relay_secret` does that
// before it stores anything.
TvResult<ProvisionedIntegration> rotate_integration_secret(std::string_view base_url,
                                                           const platform::SecretText& admin_key,
                                                           std::string_view integration_id,
                                                           const net::HttpClient& client) {
  MIREVAST_TRY(check_destination(base_url, integration_id));
  SecretRequest request =
      admin_request("POST", integration_path(base_url, integration_id) + "/rotate", admin_key);
  MIREVAST_TRY(auto stream, exchange(client, request.get(), kRotateContext));
  return read_answer(stream, &read_provisioned_integration);
}

TvResult<void> delete_integration(std::string_view base_url, const platform::SecretText& admin_key,
                                  std::string_view integration_id, const net::HttpClient& client) {
  MIREVAST_TRY(check_destination(base_url, integration_id));
  SecretRequest request =
      admin_request("DELETE", integration_path(base_url, integration_id), admin_key);
  // The success status alone counts. The stream is dropped with its body unread, so whatever the
  // relay writes there cannot turn a deletion into an error.
  MIREVAST_TRY(exchange(client, request.get(), kDeleteContext));
  return {};
}

std::string webhook_url(std::string_view base_url, std::string_view integration_id) {
  return fmt::format("{}/webhook/{}", base_url, integration_id);
}

TvResult<std::vector<RelayElement>> fetch_relay_events(std::string_view base_url,
                                                       std::string_view integration_id,
                                                       const platform::SecretText& secret,
                                                       std::uint64_t since_id, std::uint32_t limit,
                                                       const net::HttpClient& client) {
  // Uses the integration's own secret as a Bearer token, so no admin key is needed to fetch or
  // acknowledge events.
  MIREVAST_TRY(check_destination(base_url, integration_id));
  SecretRequest request = bearer_request(
      "GET",
      fmt::format("{}/events/{}?since_id={}&limit={}", base_url, integration_id, since_id, limit),
      secret);
  MIREVAST_TRY(auto stream, exchange(client, request.get(), kFetchContext));
  return read_answer(stream, &read_relay_events);
}

// Success needs both a status from 200 to 299 and a body that `read_ack_response` accepts. An
// empty `ids` is not treated specially and still sends a request.
TvResult<void> ack_relay_events(std::string_view base_url, std::string_view integration_id,
                                const platform::SecretText& secret,
                                std::span<const std::uint64_t> ids, const net::HttpClient& client) {
  MIREVAST_TRY(check_destination(base_url, integration_id));
  SecretRequest request =
      bearer_request("POST", fmt::format("{}/events/{}/ack", base_url, integration_id), secret);
  request.get().headers.push_back({"Content-Type", "application/json"});
  request.get().body = ack_request_body(ids);
  MIREVAST_TRY(auto stream, exchange(client, request.get(), kAckContext));
  return read_answer(stream, &read_ack_response);
}

}  // namespace mirevast::tradingview
