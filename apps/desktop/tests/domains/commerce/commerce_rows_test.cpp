// The hosted customer-subscription and shop-connection records: read from the backend's rows
// (objects by name, arrays by position) and written for the front end with every member.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cloud/hosted_rows.hpp"
#include "domains/commerce/commerce_cloud.hpp"

namespace mirevast::commerce {
namespace {

// Feeds JSON bodies to parse_row_list as if the backend had answered with status 200, and checks
// what each record form accepts and what the front end then gets. read_text reduces a parse to
// "read" or the log's wording, so a refusal can be tested by the key or count it names. The
// written records are compared as dumped text, which fixes the order of the members as well as
// their values.
template <typename Row>
std::string read_text(std::string_view body, const base::RecordForm<Row>& form) {
  auto rows = cloud::parse_row_list(200, body, form);
  // What the log says; the user reads only the fixed text.
  return rows ? std::string("read") : cloud::log_text(rows.error());
}

TEST(CommerceRows, ASubscriptionReadsByItsSnakeCaseKeysAndIsWrittenWhole) {
  // customer_email is missing and comes out as null, organization_id is unknown and is ignored,
  // and a negative amount is taken as it is.
  constexpr std::string_view kRow =
      R"([{"id":"s1","customer_name":"Anna","plan_name":"Basis","amount_cents":-500,)"
      R"("currency":"EUR","interval":"monthly","status":"active","source":"manual",)"
      R"("started_at":"2026-01-01","created_at":"t","organization_id":"o1"}])";
  auto rows = cloud::parse_row_list(200, kRow, customer_subscription_row_form());
  ASSERT_TRUE(rows);
  EXPECT_EQ(map_customer_subscription_rows(std::move(*rows))[0].dump(),
            R"({"id":"s1","customerName":"Anna","customerEmail":null,"planName":"Basis",)"
            R"("amountCents":-500,"currency":"EUR","interval":"monthly","status":"active",)"
            R"("source":"manual","startedAt":"2026-01-01","createdAt":"t"})");

  struct Case {
    std::string body;
    std::string_view named;
  };
  // A row by position, with null standing for the missing email. An array has no names, so each
  // value must be there, even an empty one.
  const std::string eleven =
      R"("s1","Anna",null,"Basis",900,"EUR","monthly","active","manual","2026-01-01","t")";
  // The camelCase key is not recognised, so customer_name counts as missing. 1e3 is a whole number
  // in value, but its notation makes it floating point. Cutting at the last comma leaves ten
  // elements; appending 1 makes twelve.
  for (const Case& c : {
           Case{R"([{"id":"s1","customerName":"Anna"}])", "customer_name"},
           Case{R"([{"id":"s1","customer_name":"A","plan_name":"B","amount_cents":1,)"
                R"("currency":"EUR","interval":"m","started_at":"d","created_at":"t"}])",
                "status"},
           Case{R"([{"id":"s1","customer_name":"A","plan_name":"B","amount_cents":1e3}])",
                "floating point"},
           Case{"[[" + eleven.substr(0, eleven.rfind(',')) + "]]",
                "struct CustomerSubscriptionRow with 11 elements"},
           Case{"[[" + eleven + ",1]]", "12"},
       }) {
    const std::string text = read_text(c.body, customer_subscription_row_form());
    EXPECT_NE(text.find(c.named), std::string::npos) << c.body << "\n" << text;
  }
  // The same row with exactly eleven elements reads, so the two refusals above come from the count
  // alone.
  EXPECT_EQ(read_text("[[" + eleven + "]]", customer_subscription_row_form()), "read");
}

TEST(CommerceRows, AShopConnectionNeedsEveryPositionAndItsScope) {
  EXPECT_EQ(read_text(R"([["c1","laden.myshopify.com","app","read_orders",null,"nie",null,null]])",
                      shop_connection_row_form()),
            "read");
  // One defect per body: seven elements instead of eight, scope missing, scope null, and a number
  // as id. The array is refused even though the element it lacks may be null.
  for (std::string_view body : {
           R"([["c1","laden.myshopify.com","app","read_orders",null,"nie",null]])",
           R"([{"id":"c1","shop_domain":"d","client_id":"a","connected_at":"t"}])",
           R"([{"id":"c1","shop_domain":"d","client_id":"a","scope":null,"connected_at":"t"}])",
           R"([{"id":1,"shop_domain":"d","client_id":"a","scope":"s","connected_at":"t"}])",
       }) {
    EXPECT_NE(read_text(body, shop_connection_row_form()), "read") << body;
  }
  // By name, the members that may be null can be left out and are written as null. account_scope
  // is read past and does not reach the front end. "nie" shows that the time is passed on as text
  // without being parsed.
  auto rows = cloud::parse_row_list(
      200,
      R"([{"id":"c1","shop_domain":"d","client_id":"a","scope":"s","connected_at":"nie",)"
      R"("account_scope":"cloud:o1"}])",
      shop_connection_row_form());
  ASSERT_TRUE(rows);
  EXPECT_EQ(shop_connection_json((*rows)[0]).dump(),
            R"({"id":"c1","shopDomain":"d","clientId":"a","scope":"s","shopName":null,)"
            R"("connectedAt":"nie","lastSyncedAt":null,"lastError":null})");
}

}  // namespace
}  // namespace mirevast::commerce
