#include "domains/shopify/shop_domain.hpp"

#include <algorithm>

#include "base/unicode_space.hpp"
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

bool is_label_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// Letters, digits and inner hyphens, at most 63 of them: a path, port, user part, blank or
// further dot would let the text name another host.
bool is_host_label(std::string_view label) {
  return !label.empty() && label.size() <= kLongestLabel && label.front() != '-' &&
         label.back() != '-' && std::all_of(label.begin(), label.end(), is_label_char);
}

}  // namespace

const std::string& built_in_shop_domain_suffix() {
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
  if (!text.ends_with(suffix)) {
    domain += suffix;
  }
  if (!is_host_label(std::string_view(domain).substr(0, domain.size() - suffix.size()))) {
    return std::unexpected(
        ShopifyError{ShopifyError::Kind::invalid_shop_domain, std::string(suffix)});
  }
  return domain;
}

}  // namespace mirevast::shopify
