/*
 * Trades an OAuth code for a shop token in one POST and sorts the answer by status: 429 becomes a
 * rate limit, another status outside 200 to 299 an API error, and the rest goes to the JSON
 * reader. The client secret passes through a JSON tree and the request text, and each is
 * overwritten once it has served. Nothing is kept between calls.
 */
#include "domains/shopify/shop_token_exchange.hpp"

#include <algorithm>
#include <charconv>

#include "base/json_parse.hpp"
#include "logging/log_redaction.hpp"
#include "logging/logging.hpp"
#include "net/body_limits.hpp"

namespace mirevast::shopify {

namespace {

constexpr std::uint64_t kDefaultRetryAfter = 2;
constexpr std::string_view kExchangeRefused = "Token-Austausch fehlgeschlagen.";

// The returned text still holds the secret in the clear, so the caller has to wipe it after
// sending.
std::string token_body(std::string_view client_id, const platform::SecretText& secret,
                       std::string_view code) {
  Json body = Json::object();
  body["client_id"] = client_id;
  body["client_secret"] = secret.view();
  body["code"] = code;
  std::string text = body.dump();
  // Has to follow dump(), which reads this string. get_ref reaches the string inside the tree,
  // where a copy would leave the original in memory.
  platform::wipe_string(body["client_secret"].get_ref<std::string&>());
  return text;
}

// The text member, required.
std::expected<std::string*, ShopifyError> text_member(Json& answer, const char* key) {
  const auto found = answer.find(key);
  if (found == answer.end()) {
    return std::unexpected(undecodable_answer(std::string("missing field `") + key + "`"));
  }
  if (!found->is_string()) {
    return std::unexpected(undecodable_answer(std::string("invalid type for `") + key + "`"));
  }
  // Points into `answer`, so it holds only while that object lives unchanged; the caller can then
  // wipe or move the string in place.
  return &found->get_ref<std::string&>();
}

std::expected<ShopToken, ShopifyError> read_token_answer(std::string& body) {
  auto answer = base::parse_json(body, {.refuse_duplicate_members = true});
  // Comes before the result is checked, so a body that fails to parse is overwritten too.
  platform::wipe_string(body);
  if (!answer) {
    return std::unexpected(undecodable_answer(base::describe(answer.error())));
  }
  if (!answer->is_object()) {
    return std::unexpected(undecodable_answer("invalid type: expected struct TokenResponse"));
  }
  // Both members are looked up before either is judged: a token that came without a scope is still
  // found and wiped below.
  auto token = text_member(*answer, "access_token");
  auto scope = text_member(*answer, "scope");
  if (token && scope) {
    return ShopToken{platform::SecretText::take(**token), std::move(**scope)};
  }
  if (token) {
    platform::wipe_string(**token);
  }
  return std::unexpected(token ? scope.error() : token.error());
}

}  // namespace

std::uint64_t retry_after_seconds(std::optional<std::string_view> header) {
  if (!header) {
    return kDefaultRetryAfter;
  }
  std::string_view text = *header;
  if (text.starts_with('+')) {
    text.remove_prefix(1);
  }
  // from_chars stops at the first non-digit, so "1.5" would pass as 1 without this test. "+30" has
  // become "30" by now and passes, while "-5" and "++5" give the default of 2.
  if (text.empty() || !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
    return kDefaultRetryAfter;
  }
  std::uint64_t seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // Digits alone can still overflow: 18446744073709551616 is one past the largest 64-bit value and
  // gives 2.
  return error == std::errc{} && end == text.data() + text.size() ? seconds : kDefaultRetryAfter;
}

std::expected<ShopToken, ShopifyError> exchange_shopify_code(const ShopAdmin& shop,
                                                             std::string_view client_id,
                                                             const platform::SecretText& secret,
                                                             std::string_view code) {
  net::HttpRequest request;
  request.method = "POST";
  request.url = shop.base_address + "/admin/oauth/access_token";
  request.headers.push_back({"Content-Type", "application/json"});
  request.secret_body = token_body(client_id, secret, code);
  request.body_limit = net::kServiceAnswerLimit;
  request.connect_to = shop.connect_to;
  auto answer = shop.client.send(request);
  // Placed ahead of the failure check, so the secret is overwritten when the send fails as well.
  platform::wipe_string(request.secret_body);
  if (!answer) {
    return std::unexpected(shopify_error(ShopifyError::Kind::network, answer.error().message));
  }
  // Tested before the general refusal, which would otherwise take 429 and lose the waiting time.
  if (answer->status == 429) {
    return std::unexpected(rate_limited(retry_after_seconds(answer->header("Retry-After"))));
  }
  if (answer->status < 200 || answer->status > 299) {
    // The store's body is its own words, often its raw JSON: the log keeps it.
    logging::warn("mirevast::shopify", "token exchange refused",
                  {{"status", std::to_string(answer->status)},
                   {"body", logging::outside_text(answer->body)}});
    return std::unexpected(
        api_error(static_cast<std::uint16_t>(answer->status), std::string(kExchangeRefused)));
  }
  return read_token_answer(answer->body);
}

}  // namespace mirevast::shopify
