// The hosted invoice records read from the backend's answers (objects by name, arrays by
// position) and written for the front end with every member present.

#include "domains/invoicing/cloud/invoice_rows.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "cloud/hosted_rows.hpp"

namespace mirevast::invoicing {
namespace {

constexpr std::string_view kRequiredInvoice =
    R"("id":"in-1","invoice_number":"2025-001","issued_on":"2025-03-20","customer_name":"Müller",)"
    R"("customer_address":"","tax_rate_bp":1900,"subtotal_cents":3750,"tax_cents":713,)"
    R"("total_cents":4463,"currency":"EUR","status":"issued","created_at":"2025-03-20T10:00:00Z")";

template <typename Row>
std::string failure(std::string_view body, const base::RecordForm<Row>& form) {
  auto rows = cloud::parse_row_list(200, body, form);
  return rows ? std::string("read") : cloud::log_text(rows.error());
}

std::string invoice_failure(std::string_view members) {
  return failure("[{" + std::string(members) + "}]", invoice_row_form());
}

TEST(InvoiceRows, AnInvoiceWithItsRequiredMembersOnlyTakesTheDefaults) {
  auto rows = cloud::parse_row_list(
      200, "[{" + std::string(kRequiredInvoice) + R"(,"organization_id":"o1","due_on":null}])",
      invoice_row_form());
  ASSERT_TRUE(rows) << cloud::describe(rows.error());
  ASSERT_EQ(rows->size(), 1u);
  EXPECT_EQ(invoice_row_json((*rows)[0]).dump(),
            R"({"id":"in-1","invoiceNumber":"2025-001","issuedOn":"2025-03-20",)"
            R"("customerName":"Müller","customerAddress":"","taxRateBp":1900,)"
            R"("subtotalCents":3750,"taxCents":713,"totalCents":4463,"currency":"EUR",)"
            R"("status":"issued","payoutId":null,"pdfPath":null,)"
            R"("createdAt":"2025-03-20T10:00:00Z","smallBusiness":false,"issuerTaxNumber":null,)"
            R"("issuerVatId":null,"serviceDateFrom":null,"serviceDateTo":null,"dueOn":null,)"
            R"("buyerReference":null})");
}

TEST(InvoiceRows, AnInvoiceMemberOfTheWrongKindOrMissingFailsTheWholeList) {
  const std::string all(kRequiredInvoice);
  struct Case {
    std::string members;
    std::string_view named;  // what the reader's message must mention
  };
  auto without = [&](std::string_view member) {
    std::string text = all;
    const auto at = text.find("\"" + std::string(member) + "\"");
    const auto end = text.find(',', at);
    text.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
    if (text.ends_with(',')) {
      text.pop_back();
    }
    return text;
  };
  for (const Case& c : {
           Case{all + R"(,"small_business":null)", "boolean"},
           Case{all + R"(,"small_business":1)", "boolean"},
           Case{without("tax_rate_bp") + R"(,"tax_rate_bp":1900.0)", "floating point"},
           Case{without("id") + R"(,"id":42)", "string"},
           Case{without("customer_address") + R"(,"customer_address":null)", "string"},
           Case{without("created_at"), "created_at"}, Case{without("status"), "status"},
           Case{all + R"(,"status":"draft")", "status"},  // given twice
       }) {
    const std::string text = invoice_failure(c.members);
    EXPECT_TRUE(text.starts_with("unexpected response: malformed response: ")) << text;
    EXPECT_NE(text.find(c.named), std::string::npos) << c.members << "\n" << text;
  }
  // The first required member missing in declaration order is the one named.
  std::string neither = without("currency");
  neither = neither.replace(neither.find(R"("status":"issued",)"), 18, "");
  EXPECT_NE(invoice_failure(neither).find("currency"), std::string::npos);
  // A negative total is taken as it is.
  EXPECT_EQ(invoice_failure(without("total_cents") + R"(,"total_cents":-500)"), "read");
  // One bad row of three fails all three.
  EXPECT_NE(
      failure("[{" + all + "},{" + without("status") + "},{" + all + "}]", invoice_row_form()),
      "read");
}

TEST(InvoiceRows, PositionalRowsNeedTheirRequiredPositions) {
  const std::string fourteen =
      R"(["in-1","2025-001","2025-03-20","M","",1900,100,19,119,"EUR","issued",null,null,"t")";
  EXPECT_EQ(failure("[" + fourteen + "]]", invoice_row_form()), "read");
  const std::string thirteen =
      R"(["in-1","2025-001","2025-03-20","M","",1900,100,19,119,"EUR","issued",null,null])";
  const std::string short_row = failure("[" + thirteen + "]", invoice_row_form());
  EXPECT_NE(short_row.find("13"), std::string::npos) << short_row;
  EXPECT_NE(short_row.find("struct InvoiceRow with 21 elements"), std::string::npos) << short_row;
  std::string twenty_two = fourteen + R"(,false,null,null,null,null,null,null,"extra"])";
  EXPECT_NE(failure("[" + twenty_two + "]", invoice_row_form()), "read");

  struct Case {
    std::string_view body;
    bool reads;
  };
  for (const Case& c : {
           Case{R"([["i1","in-1","Beratung",3,1250,3750]])", true},  // no rate
           Case{R"([["i1","in-1","Beratung",3,1250]])", false},
           Case{R"([["p1","in-1","2025-03-21",100,"bank_transfer","2025-03-21T00:00:00Z"]])",
                false},
           Case{R"([["p1","in-1","2025-03-21",100,"bank_transfer",null,"t"]])", true},
       }) {
    const bool item = c.body.starts_with(R"([["i)");
    const std::string text = item ? failure(c.body, invoice_item_row_form())
                                  : failure(c.body, invoice_payment_row_form());
    EXPECT_EQ(text == "read", c.reads) << c.body << "\n" << text;
  }
  EXPECT_NE(failure(R"([["i1","in-1","B",3,1250]])", invoice_item_row_form())
                .find("struct InvoiceItemRow with 7 elements"),
            std::string::npos);
}

TEST(InvoiceRows, ItemsAndPaymentsAreWrittenWithEveryMember) {
  auto items = cloud::parse_row_list(
      200,
      R"([{"id":"i1","invoice_id":"in-1","description":"Beratung","quantity":3,)"
      R"("unit_price_cents":1250,"line_total_cents":3750}])",
      invoice_item_row_form());
  ASSERT_TRUE(items);
  EXPECT_EQ(invoice_item_row_json((*items)[0]).dump(),
            R"({"id":"i1","invoiceId":"in-1","description":"Beratung","quantity":3,)"
            R"("unitPriceCents":1250,"lineTotalCents":3750,"taxRateBp":null})");
  auto payments = cloud::parse_row_list(
      200,
      R"([{"id":"p1","invoice_id":"in-1","paid_on":"2025-03-21","amount_cents":-5,)"
      R"("method":"bar","note":null,"created_at":"t","agent_operation_id":"x"}])",
      invoice_payment_row_form());
  ASSERT_TRUE(payments);
  EXPECT_EQ(invoice_payment_row_json((*payments)[0]).dump(),
            R"({"id":"p1","invoiceId":"in-1","paidOn":"2025-03-21","amountCents":-5,)"
            R"("method":"bar","note":null,"createdAt":"t"})");

  for (std::string_view body : {R"([{"id":"p1","invoice_id":"in-1","paid_on":"d",)"
                                R"("amount_cents":"100","method":"m","created_at":"t"}])",
                                R"([{"id":2,"invoice_id":"in-1","paid_on":"d",)"
                                R"("amount_cents":100,"method":"m","created_at":"t"}])"}) {
    EXPECT_NE(failure(body, invoice_payment_row_form()), "read") << body;
  }
  EXPECT_NE(failure(R"(["in-1"])", cloud_paid_total_form()).find("struct CloudPaidTotal"),
            std::string::npos);
  EXPECT_NE(failure(R"([{"invoice_id":"in-1","paid_cents":9223372036854775808}])",
                    cloud_paid_total_form()),
            "read");
}

}  // namespace
}  // namespace mirevast::invoicing
