// Shop domain normalisation: the shapes users type become "<name>.myshopify.com"; anything that
// would name another host is refused.

#include "domains/shopify/shop_domain.hpp"

#include <gtest/gtest.h>

#include "domains/shopify/shopify_error_commands.hpp"

namespace mirevast::shopify {
namespace {

constexpr std::string_view kSuffix = ".myshopify.com";

TEST(ShopDomain, NormalisesTheShapesUsersType) {
  struct Case {
    std::string_view input;
    std::string_view domain;
  };
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {"https://https://///", ""},
      {"my-store", "my-store.myshopify.com"},
      {"my-store.myshopify.com", "my-store.myshopify.com"},
      {"  https://my-store.myshopify.com/ ", "my-store.myshopify.com"},
      {"http://my-store", "my-store.myshopify.com"},
      {"https://http://my-store", "my-store.myshopify.com"},
      {"My-Store", "My-Store.myshopify.com"},
      {"laden42", "laden42.myshopify.com"},
  };
  for (const Case& c : cases) {
    auto domain = shopify::normalize_shop_domain(c.input, kSuffix);
    ASSERT_TRUE(domain) << c.input;
    EXPECT_EQ(*domain, c.domain) << c.input;
  }
}

TEST(ShopDomain, RefusesWhatWouldNameAnotherHost) {
  const std::string_view refused[] = {
      "http://https://my-store",  // the second scheme stays and is no host name
      "MY-STORE.MYSHOPIFY.COM",   // the suffix in capitals does not count, so a dot remains
      "evil.example.com",
      "evil.example.com/x.myshopify.com",
      "attacker.com#.myshopify.com",
      "my-store:8443",
      "user@my-store",
      "my store",
      "my-store/admin",
      "-store",
      "store-",
      ".myshopify.com",
      "a.b.myshopify.com",
  };
  for (std::string_view input : refused) {
    auto domain = shopify::normalize_shop_domain(input, kSuffix);
    ASSERT_FALSE(domain) << input << " gave " << *domain;
    const commands::CommandError failure = to_failure(domain.error());
    EXPECT_EQ(failure.message,
              "Ungültige Shop-Domain. Bitte gib den Namen deines Shops oder eine Adresse der Form "
              "<name>.myshopify.com ein.");
    EXPECT_FALSE(failure.code);
  }
}

}  // namespace
}  // namespace mirevast::shopify
