// The store's Admin API reads against a TLS stand-in of the store: the customer list followed
// page by page, and every way a list can end short failing the whole list.

#include <gtest/gtest.h>

#include "domains/shopify/shop_admin_client.hpp"
#include "support/shop_admin_server.hpp"

namespace mirevast::shopify {
namespace {

// Target of the first page. A later page is the same target with "&page_info=" and the cursor
// appended.
constexpr std::string_view kFirstPage = "/admin/api/2026-07/customers.json?limit=250";

class ShopAdminTest : public ::testing::Test {
 protected:
  ShopAdminTest() {
    admin.base_address = "https://demo.myshopify.com";
    admin.access_token = "shpat_1";
    admin.connect_to = store.connect_to();
  }

  // A list that loads after all gives "no failure", so an unexpected success shows up as a plain
  // text mismatch instead of an access to a missing error.
  std::string failure_text() {
    auto customers = fetch_shopify_customers(admin);
    return customers ? "no failure" : describe(customers.error());
  }

  mirevast::testing::ShopAdminServer store;
  ShopAdmin admin;
};

TEST_F(ShopAdminTest, FollowsTheCursorUntilTheLastPage) {
  // At 250 a page, 310 customers make two pages: 250 and 60.
  store.add_customers(310);
  auto customers = fetch_shopify_customers(admin);
  ASSERT_TRUE(customers) << describe(customers.error());
  ASSERT_EQ(customers->size(), 310U);
  EXPECT_EQ(customers->front().id, 1);
  EXPECT_EQ(customers->front().country_code, "DE");
  EXPECT_EQ(customers->back().email, "kunde310@example.test");
  const auto requests = store.requests();
  ASSERT_EQ(requests.size(), 2U);
  EXPECT_EQ(requests[0].target, kFirstPage);
  // The cursor goes onto the same path and limit, and the token has to be sent again with the
  // second request.
  EXPECT_EQ(requests[1].target, std::string(kFirstPage) + "&page_info=c2");
  EXPECT_EQ(requests[0].access_token, "shpat_1");
  EXPECT_EQ(requests[1].access_token, "shpat_1");
}

TEST_F(ShopAdminTest, AListThatEndsShortFailsWhole) {
  struct Case {
    const char* name;
    int page;
    int status;
    std::string expected;
  };
  // With 300 customers the second page holds 50. A fault on page 2 comes after 250 good entries,
  // and the result must still be the error and not a partial list.
  const std::vector<Case> cases{
      {"rate limit", 2, 429, "rate limited, retry after 2s"},
      {"token refused", 1, 401,
       "Shopify API returned an error (401): Kundenliste konnte nicht geladen werden"},
      {"scope refused", 1, 403,
       "Shopify API returned an error (403): Kundenliste konnte nicht geladen werden"},
      {"store fails", 2, 500,
       "Shopify API returned an error (500): Kundenliste konnte nicht geladen werden"},
  };
  for (const Case& c : cases) {
    // A fresh server per case, so neither a fault nor a recorded request carries over. connect_to
    // has to be set again each time because the client would otherwise still reach another server.
    mirevast::testing::ShopAdminServer failing;
    failing.add_customers(300);
    failing.fail_page(c.page, c.status);
    admin.connect_to = failing.connect_to();
    EXPECT_EQ(failure_text(), c.expected) << c.name;
  }
}

TEST_F(ShopAdminTest, ANextLinkWithoutAUsableCursorFailsTheList) {
  store.add_customers(10);
  // Both links announce a next page, one without page_info and one with a blank inside the cursor.
  // The page itself arrived with status 200, hence the 200 in the message, but the list is known
  // to be incomplete.
  for (const std::string link :
       {"<https://demo.myshopify.com/admin/api/2026-07/customers.json?limit=250>; rel=\"next\"",
        "<https://demo.myshopify.com/x?page_info=a b>; rel=\"next\""}) {
    store.set_link(1, link);
    EXPECT_EQ(failure_text(),
              "Shopify API returned an error (200): Kundenliste konnte nicht vollständig geladen "
              "werden")
        << link;
  }
  // A link that is only "previous" announces nothing further, so the ten customers are the
  // complete list.
  store.set_link(1, "<https://demo.myshopify.com/x?page_info=p0>; rel=\"previous\"");
  auto customers = fetch_shopify_customers(admin);
  ASSERT_TRUE(customers) << describe(customers.error());
  EXPECT_EQ(customers->size(), 10U);
}

TEST_F(ShopAdminTest, StopsAtFortyPages) {
  // One customer more than the allowed pages hold: 250 × 40 + 1 = 10001. Page 40 therefore still
  // names a next page.
  store.add_customers(kCustomerPageSize * kMaxCustomerPages + 1);
  EXPECT_EQ(failure_text(),
            "Shopify API returned an error (200): Kundenliste ist ungewöhnlich groß (über 40 "
            "Seiten) — Abruf abgebrochen.");
  // The limit takes effect before page 41 is requested.
  EXPECT_EQ(store.requests().size(), 40U);
}

TEST_F(ShopAdminTest, APageThatDoesNotReadFailsTheList) {
  store.add_customers(300);
  // An id that is text instead of a number spoils the second page, and the 250 customers of the
  // first are dropped with it.
  store.set_page_body(2, R"({"customers": [{"id": "x"}]})");
  // An unreadable body is reported under the network errors; the parser's detail after the prefix
  // is left open.
  EXPECT_TRUE(failure_text().starts_with("network error: error decoding response body: "))
      << failure_text();
}

TEST_F(ShopAdminTest, ShopInfoPrefersThePlatformDomain) {
  auto shop = fetch_shop_info(admin);
  ASSERT_TRUE(shop) << describe(shop.error());
  EXPECT_EQ(shop->shop_domain, "demo.myshopify.com");
  EXPECT_EQ(shop->shop_name, "Demo-Laden");
  // Without a "myshopify_domain" the shop's "domain" is taken instead.
  store.set_shop(Json{{"name", "Laden"}, {"domain", "laden.example"}});
  shop = fetch_shop_info(admin);
  ASSERT_TRUE(shop) << describe(shop.error());
  EXPECT_EQ(shop->shop_domain, "laden.example");
  EXPECT_EQ(store.requests().back().target, "/admin/api/2026-07/shop.json");
}

TEST_F(ShopAdminTest, OnlyTheStoreNamedInTheCertificateIsReached) {
  admin.base_address = "https://other.myshopify.com";
  admin.connect_to = "other.myshopify.com:443:127.0.0.1:" +
                     store.connect_to().substr(store.connect_to().rfind(':') + 1);
  EXPECT_TRUE(failure_text().starts_with("network error: ")) << failure_text();
  // The handshake fails before any request is sent, so the access token never leaves the client.
  EXPECT_TRUE(store.requests().empty());
}

}  // namespace
}  // namespace mirevast::shopify
