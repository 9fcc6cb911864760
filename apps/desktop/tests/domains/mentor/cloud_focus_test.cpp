// The focus of a signed-in account in the shipped build: the hosted invoices read page after
// page up to the counted total, their paid sums matched, and an accepted task called gone only
// when the list was read whole; without a session nothing is read.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "domains/account/hosted_account_fixture.hpp"
#include "support/hosted/commerce_functions.hpp"

namespace mirevast::mentor {
namespace {

class CloudFocusTest : public account::HostedAccountTest {
 protected:
  void SetUp() override {
    HostedAccountTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    state.runtime_mode = runtime::RuntimeMode::production_cloud;
    testing::serve_commerce_invoices(backend);
    for (const char* id : {"inv-1", "inv-2", "inv-3"}) {
      hosted_invoice(id, "o1", 50000);
    }
    hosted_invoice("inv-9", "o2", 90000);
    backend.execute(
        "INSERT INTO commerce_invoice_payments (id, invoice_id, paid_on, "
        "amount_cents) VALUES ('p1', 'inv-1', '2024-03-05', 20000)");
    backend.set_max_rows(2);
  }

  void hosted_invoice(std::string_view id, std::string_view organization, std::int64_t total) {
    backend.execute(fmt::format(
        "INSERT INTO commerce_invoices (id, organization_id, invoice_number, issued_on, "
        "customer_name, total_cents, status, due_on) VALUES ('{}', '{}', 'N-{}', '2024-02-01', "
        "'Kunde {}', {}, 'issued', '2024-03-01')",
        id, organization, id, id, total));
  }

  Json focus() { return commands.call("mentor_focus", {{"today", "2024-03-15"}}); }
};

TEST_F(CloudFocusTest, EveryPageIsReadAndAGoneInvoiceNeedsTheWholeList) {
  sign_in(account::kOlga);
  Json reply = focus();
  ASSERT_EQ(reply["items"].size(), 3u) << reply.dump();
  EXPECT_EQ(reply["items"][2]["subject"]["id"], "inv-1");
  EXPECT_EQ(reply["items"][2]["atStakeCents"], 30000);

  const Json accepted =
      commands.call("mentor_focus_accept", {{"invoiceId", "inv-1"}, {"today", "2024-03-15"}});
  ASSERT_EQ(accepted["status"], "accepted") << accepted.dump();

  // The second page comes back empty under a total of three: the list is not whole.
  backend.add_fault({.method = "GET",
                     .path_prefix = "/rest/v1/commerce_invoices",
                     .body = "[]",
                     .times = 1,
                     .skip = 1});
  reply = focus();
  EXPECT_EQ(reply["items"].size(), 2u);
  EXPECT_EQ(reply["tasks"][0]["status"], "accepted");

  backend.execute("DELETE FROM commerce_invoice_payments WHERE invoice_id = 'inv-1'");
  backend.execute("DELETE FROM commerce_invoices WHERE id = 'inv-1'");
  reply = focus();
  EXPECT_EQ(reply["tasks"][0]["status"], "resolved");
  EXPECT_EQ(reply["tasks"][0]["resolvedReason"], "Die Rechnung gibt es nicht mehr.");
}

TEST_F(CloudFocusTest, WithoutASessionNothingIsRead) {
  EXPECT_EQ(focus(), (Json{{"message", "Bitte melde dich an, um Mirevast zu nutzen."}}));
  for (const auto& request : backend.requests()) {
    EXPECT_EQ(request.path().find("/rest/v1/commerce"), std::string::npos) << request.target;
  }
}

}  // namespace
}  // namespace mirevast::mentor
