// Invoices proposed for a payout, local and hosted, through the dispatcher: one line at the
// settings' tax rate on the payout's day, nothing written, and only the account's payouts.

#include <gtest/gtest.h>

#include <string>

#include "domains/invoicing/invoice_account_fixture.hpp"
#include "support/hosted/payout_functions.hpp"

namespace mirevast::invoicing {
namespace {

// Asks the dispatcher for invoice drafts of payouts and compares the whole answer with an expected
// object. The fixture adds the hosted payout functions and a default tax rate to what its base
// sets up; the local test then puts its rows into live, the hosted one into backend. Both expect
// the same draft apart from payoutId, and the same message when no payout fits.
class PayoutInvoiceDraftTest : public InvoiceAccountTest {
 protected:
  void SetUp() override {
    InvoiceAccountTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be checked here
    // before the setup goes on.
    if (IsSkipped()) {
      return;
    }
    testing::serve_payout_functions(backend);
    save_settings({{"defaultTaxRateBp", 1900}});
  }

  // The draft of 123,45 € net, as both kinds of payout give it.
  static Json expected_draft(std::int64_t payout_id) {
    // 12345 × 1900 / 10000 is 2345.55, rounded to 2346 cents of tax, which makes the total 14691.
    return {{"customerName", "K-7"},
            {"customerAddress", ""},
            {"issuedOn", "2025-06-02"},
            {"taxRateBp", 1900},
            {"items", Json::array({{{"description", "Juni"},
                                    {"quantity", 1},
                                    {"unitPriceCents", 12345},
                                    {"taxRateBp", 1900}}})},
            {"subtotalCents", 12345},
            {"taxCents", 2346},
            {"totalCents", 14691},
            {"currency", "EUR"},
            {"payoutId", payout_id}};
  }
};

TEST_F(PayoutInvoiceDraftTest, ALocalPayoutIsOneLineAtTheSettingsRate) {
  live.exec(
      "INSERT INTO payouts (organization_id, occurred_on, amount_cents, customer_reference, "
      "description, scope) VALUES (1, '2025-06-02', 12345, 'K-7', 'Juni', 'cloud:o1'), "
      "(1, '2025-06-02', 1, NULL, 'fremd', 'cloud:o2')");
  // The lower id is the row of scope cloud:o1. The one after it belongs to cloud:o2 and must
  // answer just like an id that does not exist.
  const std::int64_t mine = live.integer("SELECT min(id) FROM payouts");
  EXPECT_EQ(call("draft_invoice_from_payout", {{"payoutId", mine}}), expected_draft(mine));

  const Json missing = {{"message", "Diese Auszahlung gibt es in diesem Konto nicht."}};
  EXPECT_EQ(call("draft_invoice_from_payout", {{"payoutId", mine + 1}}), missing);
  EXPECT_EQ(call("draft_invoice_from_payout", {{"payoutId", 999}}), missing);
  EXPECT_EQ(live.integer("SELECT count(*) FROM invoices"), 0);
}

TEST_F(PayoutInvoiceDraftTest, AHostedPayoutIsReadByItsIdOnly) {
  backend.execute(R"sql(
    INSERT INTO payouts (id, organization_id, occurred_on, amount_cents, currency,
                         customer_reference, description)
      VALUES ('p-1', 'o1', '2025-06-02', 12345, 'EUR', 'K-7', 'Juni'),
             ('p-2', 'o2', '2025-06-02', 1, 'EUR', NULL, 'fremd');
  )sql");
  // The hosted id is text, and the draft carries 0 as its payoutId.
  EXPECT_EQ(call("draft_cloud_invoice_from_payout", {{"payoutId", "p-1"}}), expected_draft(0));

  const Json missing = {{"message", "Diese Auszahlung gibt es in diesem Konto nicht."}};
  // The id of another organisation, a mere prefix, a list, and an id with a filter appended: each
  // must count as one whole value, so none of them finds a payout.
  for (const char* id : {"p-2", "p-", "p-1,p-2", "p-1&id=eq.p-2"}) {
    EXPECT_EQ(call("draft_cloud_invoice_from_payout", {{"payoutId", id}}), missing) << id;
  }
}

}  // namespace
}  // namespace mirevast::invoicing
