#pragma once
// The one error of the Shopify domain.

#include <string>

namespace mirevast::shopify {

struct ShopifyError {
  enum class Kind {
    invalid_shop_domain,  // not one host label under the shop suffix; detail: the suffix
  };
  Kind kind;
  std::string detail;

  bool operator==(const ShopifyError&) const = default;
};

std::string describe(const ShopifyError& error);

}  // namespace mirevast::shopify
