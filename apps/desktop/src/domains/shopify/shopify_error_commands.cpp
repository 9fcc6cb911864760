#include "domains/shopify/shopify_error_commands.hpp"

#include <fmt/format.h>

namespace mirevast::shopify {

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
