// An invoice line as the front end and the agent send it, in both of its forms.

#include "domains/invoicing/invoice_line_item.hpp"

#include <gtest/gtest.h>

#include "commands/record_argument.hpp"

namespace mirevast::invoicing {
namespace {

TEST(InvoiceLineItemInput, ReadsBothForms) {
  struct Case {
    const char* json;
    InvoiceLineItemInput expected;
  };
  const Case cases[] = {
      {R"(["Beratung", 2, 15000])", {"Beratung", 2, 15000, std::nullopt}},
      {R"(["Beratung", 2, 15000, 1900])", {"Beratung", 2, 15000, 1900}},
      {R"(["Beratung", 2, 15000, null])", {"Beratung", 2, 15000, std::nullopt}},
      {R"({"description": "Beratung", "quantity": 2, "unitPriceCents": 15000})",
       {"Beratung", 2, 15000, std::nullopt}},
      {R"({"unitPriceCents": -5, "taxRateBp": 700, "quantity": 1, "description": "x", "extra": 1})",
       {"x", 1, -5, 700}},
  };
  for (const auto& c : cases) {
    auto line = base::parse_record(invoice_line_item_form(), Json::parse(c.json));
    ASSERT_TRUE(line) << c.json << ": " << line.error();
    EXPECT_EQ(*line, c.expected) << c.json;
  }
}

TEST(InvoiceLineItemInput, RefusesBrokenLines) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"(["Beratung", 2])",
       "invalid length 2, expected struct InvoiceLineItemInput with 4 elements"},
      {R"(["a", 1, 2, 3, 4])", "invalid length 5, expected fewer elements in array"},
      {R"(["a", 1.5, 2])", "invalid type: floating point `1.5`, expected i64"},
      {R"({"description": "a", "quantity": 1.5, "unitPriceCents": 1})",
       "invalid type: floating point `1.5`, expected i64"},
      {R"({"description": "a", "quantity": 18446744073709551615, "unitPriceCents": 1})",
       "invalid value: integer `18446744073709551615`, expected i64"},
      {R"({"description": "a", "quantity": 1})", "missing field `unitPriceCents`"},
      {R"([5, 1, 2])", "invalid type: integer `5`, expected a string"},
      {R"("Beratung")", "invalid type: string \"Beratung\", expected struct InvoiceLineItemInput"},
  };
  for (const auto& c : cases) {
    auto line = base::parse_record(invoice_line_item_form(), Json::parse(c.json));
    ASSERT_FALSE(line) << c.json;
    EXPECT_EQ(line.error(), c.error) << c.json;
  }
}

TEST(InvoiceLineItemInput, OneBadLineRefusesTheArgument) {
  commands::Call call;
  call.name = "create_invoice";
  call.args = Json::parse(R"({"lineItems": [["a", 1, 100], 7]})");
  auto lines = commands::read_record_list_argument(call, "lineItems", invoice_line_item_form());
  ASSERT_FALSE(lines);
  EXPECT_EQ(lines.error().value, "„lineItems“ hat nicht die erwartete Form.");

  call.args = Json::parse(R"({"lineItems": [["a", 1, 100], {"description": "b", "quantity": 3,
                                                             "unitPriceCents": 50}]})");
  lines = commands::read_record_list_argument(call, "lineItems", invoice_line_item_form());
  ASSERT_TRUE(lines);
  EXPECT_EQ(lines->size(), 2u);
}

}  // namespace
}  // namespace mirevast::invoicing
