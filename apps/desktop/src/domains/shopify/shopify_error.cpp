#include "domains/shopify/shopify_error.hpp"

#include <fmt/format.h>

namespace mirevast::shopify {

std::string describe(const ShopifyError& error) {
  switch (error.kind) {
    case ShopifyError::Kind::invalid_shop_domain:
      return "not a shop domain under " + error.detail;
  }
  return error.detail;
}

commands::CommandError to_failure(const ShopifyError& error) {
  switch (error.kind) {
    case ShopifyError::Kind::invalid_shop_domain:
      return commands::command_error(fmt::format(
          "Ungültige Shop-Domain. Bitte gib den Namen deines Shops oder eine Adresse der Form "
          "<name>{} ein.",
          error.detail));
  }
  return commands::command_error(describe(error));
}

}  // namespace mirevast::shopify
