/*
 * Decides which host may receive the shop's token and client id. Text from the user is first
 * cleaned into a candidate and then held to the same canonical test that guards the base address
 * and the authorize URL, so a stored domain is checked again at the point of use. The suffix is a
 * parameter throughout and defaults to the one built in.
 */
#include "domains/shopify/shop_domain.hpp"

#include <algorithm>

#include "base/unicode_space.hpp"
#include "cloud/rest_query.hpp"
#include "runtime/build_info.hpp"

namespace mirevast::shopify {

namespace {

constexpr std::size_t kLongestLabel = 63;  // a DNS label

std::string_view drop_repeated_prefix(std::string_view text, std::string_view prefix) {
  while (text.starts_with(prefix)) {
    text.remove_prefix(prefix.size());
  }
  return text;
}

// Plain ASCII ranges, so a letter with an umlaut is refused.
bool is_label_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// Letters, digits and inner hyphens, at most 63 of them: a path, port, user part, blank or
// further dot would let the text name another host.
bool is_host_label(std::string_view label) {
  // The empty test comes first because front() and back() need at least one character.
  return !label.empty() && label.size() <= kLongestLabel && label.front() != '-' &&
         label.back() != '-' && std::all_of(label.begin(), label.end(), is_label_char);
}

}  // namespace

const std::string& built_in_shop_domain_suffix() {
  // Static, since the header's default arguments hand out string views of it.
  static const std::string suffix = build_info::kShopDomainSuffix;
  return suffix;
}

std::expected<std::string, ShopifyError> normalize_shop_domain(std::string_view input,
                                                               std::string_view suffix) {
  std::string_view text = base::trim_white_space(input);
  text = drop_repeated_prefix(text, "https://");
  text = drop_repeated_prefix(text, "http://");
  while (text.ends_with('/')) {
    text.remove_suffix(1);
  }
  if (text.empty()) {
    return std::string();
  }
  std::string domain(text);
  // With the suffix ".myshopify.com", "demo" becomes "demo.myshopify.com", while
  // "demo.example.com" becomes "demo.example.com.myshopify.com" and is refused below, because the
  // part before the suffix holds dots. The bare suffix is not extended and is refused for having
  // no label.
  if (!text.ends_with(suffix)) {
    domain += suffix;
  }
  if (!is_canonical_shop_domain(domain, suffix)) {
    return std::unexpected(
        shopify_error(ShopifyError::Kind::invalid_shop_domain, std::string(suffix)));
  }
  return domain;
}

std::string invalid_shop_domain_text(std::string_view suffix) {
  return "Ungültige Shop-Domain. Bitte gib den Namen deines Shops oder eine Adresse der Form "
         "<name>" +
         std::string(suffix) + " ein.";
}

bool is_canonical_shop_domain(std::string_view domain, std::string_view suffix) {
  return domain.size() > suffix.size() && domain.ends_with(suffix) &&
         is_host_label(domain.substr(0, domain.size() - suffix.size()));
}

std::expected<std::string, ShopifyError> shop_base_address(std::string_view domain,
                                                           std::string_view suffix) {
  if (!is_canonical_shop_domain(domain, suffix)) {
    return std::unexpected(
        shopify_error(ShopifyError::Kind::invalid_shop_domain, std::string(suffix)));
  }
  return "https://" + std::string(domain);
}

std::string build_shopify_authorize_url(std::string_view shop_domain, std::string_view client_id,
                                        std::span<const std::string_view> scopes,
                                        std::string_view redirect_uri, std::string_view state,
                                        std::string_view suffix) {
  // The result is a plain string with no error to return, so a bad domain changes the host
  // instead.
  const std::string host = is_canonical_shop_domain(shop_domain, suffix)
                               ? std::string(shop_domain)
                               : "invalid-shop-domain" + std::string(suffix);
  std::string joined;
  // Joined before encoding, so the list stays one query value.
  for (std::size_t i = 0; i < scopes.size(); ++i) {
    joined += (i == 0 ? "" : ",") + std::string(scopes[i]);
  }
  return "https://" + host +
         "/admin/oauth/authorize?client_id=" + cloud::percent_encode(client_id) +
         "&scope=" + cloud::percent_encode(joined) +
         "&redirect_uri=" + cloud::percent_encode(redirect_uri) +
         "&state=" + cloud::percent_encode(state);
}

}  // namespace mirevast::shopify
