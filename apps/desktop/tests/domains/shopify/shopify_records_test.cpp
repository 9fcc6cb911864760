// The store's Admin API answers as the program reads them: customer pages and the shop answer
// (a repeated key, a missing required one or a wrong type refuse the whole answer), the
// customer as handed on, the next-page cursor of the "Link" header, the client's error texts,
// and the shop hosts the token and the client id may go to.

#include "domains/shopify/shopify_records.hpp"

#include <gtest/gtest.h>

#include <array>

#include "domains/shopify/shop_domain.hpp"
#include "domains/shopify/shopify_error.hpp"

namespace mirevast::shopify {
namespace {

// Feeds literal answer bodies, "Link" headers and domains to the store client's functions and
// compares what comes back, with no server or database involved. A customer passes through two
// steps, first read from the page text and then converted to the record handed on, so a refusal
// shows in the first step and the field values after the second. Table cases print their input on
// failure, since one loop covers many of them.
constexpr std::string_view kShopSuffix = ".myshopify.com";

std::string page_of(const std::string& customer) {
  return R"({"customers":[)" + customer + "]}";
}

// The object has no closing brace: a case appends its own members and then "}", so the same prefix
// also serves to build a repeated key.
constexpr std::string_view kCustomer =
    R"({"id":7,"first_name":"Ada","last_name":null,"orders_count":3,"total_spent":"12.50")";

TEST(ShopifyRecords, ACustomerPageReadsOnlyWhenWholeAndUnique) {
  // The member "tags" is not part of the record and mixes a number with an object, yet it must not
  // disturb the reading. The null last name and the absent address both end as null in the output.
  auto page = read_customer_page(
      page_of(std::string(kCustomer) + R"(,"email":"a@b.test","tags":[1,{"x":2}]})"));
  ASSERT_TRUE(page) << page.error();
  ASSERT_EQ(page->size(), 1u);
  EXPECT_EQ(shopify_customer_json(to_shopify_customer((*page)[0])),
            (Json{{"id", 7},
                  {"firstName", "Ada"},
                  {"lastName", nullptr},
                  {"email", "a@b.test"},
                  {"ordersCount", 3},
                  {"totalSpent", "12.50"},
                  {"countryCode", nullptr}}));
  // An empty list is a whole answer, unlike "{}" below, where the key itself is missing.
  EXPECT_TRUE(read_customer_page(R"({"customers":[]})"));

  // The near misses matter most here: "total_spent" must be a string, so 12.5 fails; an id of 7.0
  // is not an integer; and 9223372036854775808 is one above the signed 64-bit maximum. A repeated
  // key is refused both inside a customer and at the top level, rather than letting one of the two
  // values win.
  const std::string refused[] = {
      "{}",
      R"({"customers":{}})",
      page_of(R"({"id":7,"orders_count":3})"),
      page_of(R"({"id":7,"orders_count":3,"total_spent":12.5})"),
      page_of(R"({"id":7.0,"orders_count":3,"total_spent":"1"})"),
      page_of(R"({"id":9223372036854775808,"orders_count":3,"total_spent":"1"})"),
      page_of(std::string(kCustomer) + R"(,"orders_count":4})"),
      R"({"customers":[],"customers":[]})",
      "<html>kaputt</html>",
  };
  for (const std::string& body : refused) {
    EXPECT_FALSE(read_customer_page(body)) << body;
  }
}

TEST(ShopifyRecords, TheCountryCodeIsTwoUpperCaseLettersOrNone) {
  struct Case {
    std::string address;
    std::optional<std::string> code;
  };
  // An unusable code leaves the customer without one but does not refuse the page, so the read
  // must succeed in each case. Blanks are trimmed before the length counts: " at " becomes "AT",
  // three blanks become nothing, and "DEU" is not cut to two letters.
  const Case cases[] = {
      {"", std::nullopt},
      {R"(,"default_address":null)", std::nullopt},
      {R"(,"default_address":{})", std::nullopt},
      {R"(,"default_address":{"country_code":null})", std::nullopt},
      {R"(,"default_address":{"country_code":""})", std::nullopt},
      {R"(,"default_address":{"country_code":"DEU"})", std::nullopt},
      {R"(,"default_address":{"country_code":"   "})", std::nullopt},
      {R"(,"default_address":{"country_code":"de"})", "DE"},
      {R"(,"default_address":{"country_code":" at "})", "AT"},
  };
  for (const Case& c : cases) {
    auto page = read_customer_page(page_of(std::string(kCustomer) + c.address + "}"));
    ASSERT_TRUE(page) << c.address << ": " << page.error();
    EXPECT_EQ(to_shopify_customer((*page)[0]).country_code, c.code) << c.address;
  }
}

TEST(ShopifyRecords, TheShopAnswerNeedsNameAndDomain) {
  auto shop = read_shop_answer(R"({"shop":{"name":"Laden","domain":"laden.de","id":1}})");
  ASSERT_TRUE(shop) << shop.error();
  EXPECT_EQ(shop->name, "Laden");
  // The store's own domain is optional and reads as none, whereas a missing name or domain refuses
  // the answer.
  EXPECT_EQ(shop->myshopify_domain, std::nullopt);
  EXPECT_FALSE(read_shop_answer(R"({"shop":{"name":"Laden"}})"));
  EXPECT_FALSE(read_shop_answer(R"({"shop":{"domain":"laden.de"}})"));
  EXPECT_FALSE(read_shop_answer(R"({"shop":{"name":"A","name":"B","domain":"d"}})"));
}

TEST(ShopifyRecords, TheNextCursorComesFromTheFirstUsableNextLink) {
  using Kind = NextPage::Kind;
  struct Case {
    std::optional<std::string_view> link;
    Kind kind;
    std::string_view cursor;
  };
  // An empty "page_info=" is passed over in favour of a later next link, but a next link without
  // the parameter ends the search as malformed even when a usable one follows. The cursor ends at
  // "&", so "a&b=c#x" gives "a", and it is returned still encoded, as "a%3D~_.-Z9" shows. A slash
  // or a control byte inside it makes the link malformed.
  const Case cases[] = {
      {std::nullopt, Kind::last, ""},
      {R"(<s/a?page_info=xyz>; rel="previous")", Kind::last, ""},
      {R"(<s/a?limit=250&page_info=abc>; rel="next")", Kind::next, "abc"},
      {R"(<s/a?page_info=xyz>; rel="previous", <s/a?page_info=abc>; rel="next")", Kind::next,
       "abc"},
      {R"(<s/a?page_info=>; rel="next", <s/a?page_info=abc>; rel="next")", Kind::next, "abc"},
      {R"(<s/a?page_info=a%3D~_.-Z9>; rel="next")", Kind::next, "a%3D~_.-Z9"},
      // A next link that names no usable cursor must not pass for the last page.
      {R"(<s/a>; rel="next", <s/a?page_info=abc>; rel="next")", Kind::malformed, ""},
      {R"(s/a?page_info=abc; rel="next")", Kind::malformed, ""},
      {R"(<s/a?page_info=>; rel="next")", Kind::malformed, ""},
      {R"(<s/a?page_info=a&b=c#x>; rel="next")", Kind::next, "a"},
      {R"(<s/a?page_info=a/b>; rel="next")", Kind::malformed, ""},
      {"<s/a?page_info=a\x01>; rel=\"next\"", Kind::malformed, ""},
  };
  for (const Case& c : cases) {
    const NextPage next = next_page_info(c.link);
    EXPECT_EQ(next.kind, c.kind) << c.link.value_or("(none)");
    // The cursor is compared for the other kinds too: it must be empty whenever the kind is not
    // next.
    EXPECT_EQ(next.cursor, c.cursor) << c.link.value_or("(none)");
  }
}

TEST(ShopifyRecords, TheClientsErrorsKeepTheirEnglishTexts) {
  EXPECT_EQ(describe(rate_limited(2)), "rate limited, retry after 2s");
  EXPECT_EQ(describe(api_error(500, "Kundenliste konnte nicht geladen werden")),
            "Shopify API returned an error (500): Kundenliste konnte nicht geladen werden");
  EXPECT_EQ(describe(shopify_error(ShopifyError::Kind::network, "timed out")),
            "network error: timed out");
}

TEST(ShopifyRecords, OnlyACanonicalShopDomainIsAHostForTheTokenOrTheClientId) {
  constexpr std::array<std::string_view, 3> kScopes{"read_orders", "read_customers",
                                                    "read_products"};
  // The accepted domain keeps its upper-case letters. In the query the blank becomes %20, the
  // commas between scopes %2C and "ä" its two UTF-8 bytes %C3%A4, while "~" stays as it is.
  EXPECT_EQ(build_shopify_authorize_url("My-Shop.myshopify.com", "c 1", kScopes,
                                        "http://127.0.0.1:5/cb", "s~ä", kShopSuffix),
            "https://My-Shop.myshopify.com/admin/oauth/authorize?client_id=c%201"
            "&scope=read_orders%2Cread_customers%2Cread_products"
            "&redirect_uri=http%3A%2F%2F127.0.0.1%3A5%2Fcb&state=s~%C3%A4");
  // Each entry breaks the form of one plain label before the suffix: a foreign host, a second
  // label, no label, a leading blank, a trailing slash, a scheme or an underscore. The URL builder
  // still returns an address, but on a fixed placeholder host, while shop_base_address returns
  // none.
  for (const std::string_view domain :
       {"evil.example", "a.b.myshopify.com", "", ".myshopify.com", " laden.myshopify.com",
        "laden.myshopify.com/", "https://laden.myshopify.com", "la_den.myshopify.com"}) {
    EXPECT_TRUE(build_shopify_authorize_url(domain, "c", kScopes, "r", "s", kShopSuffix)
                    .starts_with("https://invalid-shop-domain.myshopify.com/admin/oauth/"))
        << domain;
    EXPECT_FALSE(shop_base_address(domain, kShopSuffix)) << domain;
  }
  EXPECT_EQ(shop_base_address("laden.myshopify.com", kShopSuffix), "https://laden.myshopify.com");
}

}  // namespace
}  // namespace mirevast::shopify
