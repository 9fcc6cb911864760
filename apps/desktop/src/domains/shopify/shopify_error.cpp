#include "domains/shopify/shopify_error.hpp"

namespace mirevast::shopify {

std::string describe(const ShopifyError& error) {
  switch (error.kind) {
    case ShopifyError::Kind::invalid_shop_domain:
      return "not a shop domain under " + error.detail;
  }
  return error.detail;
}

}  // namespace mirevast::shopify
