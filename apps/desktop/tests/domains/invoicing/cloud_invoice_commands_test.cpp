// The cloud invoice commands through the dispatcher, in the shipped mode, signed in to
// organisation o1 at the loopback hosted backend that holds the commerce tables and functions:
// issuing with its one lookup and one function call, repeats under an operation id, payments
// whose answer was lost, the lists with their payment states, and that o2 reaches none of it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/calendar_date.hpp"
#include "domains/invoicing/cloud_invoice_fixture.hpp"

namespace mirevast::invoicing {
namespace {

using CloudInvoiceCommandsTest = CloudInvoiceTest;

// Follows one operation id through a first call and a repeat. The first call looks the id up,
// creates the invoice and reads it back; the repeat has to stop at the lookup.
TEST_F(CloudInvoiceCommandsTest, CreatesOnceUnderAnOperationIdWithTheBuyerFields) {
  backend.clear_requests();
  Json args = new_cloud_invoice();
  args.update(Json{{"agentOperationId", "op-c1"},
                   {"customerCountryCode", " AT "},
                   {"buyerReference", "X-1"},
                   {"serviceDateFrom", "2025-03-01"}});
  const Json created = call("create_cloud_invoice", args);
  ASSERT_TRUE(created.contains("id")) << created;
  // One field for each of the 21 columns in the select list below. The country code is not among
  // them, so it is checked in the table itself further down.
  EXPECT_EQ(created.size(), 21u);
  EXPECT_EQ(created["invoiceNumber"], "2025-001");
  // The customer name keeps its outer spaces, whereas the country code sent as " AT " reaches the
  // service trimmed.
  EXPECT_EQ(created["customerName"], "  Müller  ");
  EXPECT_EQ(created["subtotalCents"], 3900);
  // Tax is rounded half up for each rate: 3750 at 19 % is 712.5, so 713, and 150 at 7 % is 10.5,
  // so 11, together 724. Rounding the sum of 723 instead would lose a cent.
  EXPECT_EQ(created["taxCents"], 724);
  EXPECT_EQ(created["totalCents"], 4624);
  EXPECT_EQ(created["taxRateBp"], 0);  // two rates
  EXPECT_EQ(created["smallBusiness"], false);
  EXPECT_EQ(created["dueOn"], "2025-04-03");
  EXPECT_EQ(created["serviceDateFrom"], "2025-03-01");
  EXPECT_EQ(created["buyerReference"], "X-1");

  const std::vector<std::string> sent = commerce_requests();
  // The order matters: the lookup by operation id comes before the function call, since a repeat
  // can be recognised only while nothing has been written for it yet.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0],
            "GET /rest/v1/commerce_invoices?select=id,invoice_number,issued_on,customer_name,"
            "customer_address,tax_rate_bp,subtotal_cents,tax_cents,total_cents,currency,status,"
            "payout_id,pdf_path,created_at,small_business,issuer_tax_number,issuer_vat_id,"
            "service_date_from,service_date_to,due_on,buyer_reference&organization_id=eq.o1&"
            "agent_operation_id=eq.op-c1&limit=1");
  EXPECT_EQ(sent[1], "POST /rest/v1/rpc/create_commerce_invoice");
  EXPECT_TRUE(sent[2].starts_with("GET /rest/v1/commerce_invoices?")) << sent[2];  // read back
  const Json body = last_body("/rest/v1/rpc/create_commerce_invoice");
  EXPECT_EQ(body.size(), 25u) << body;
  EXPECT_EQ(body["org_id"], "o1");
  EXPECT_EQ(body["p_number_prefix"], "2025");
  EXPECT_EQ(body["p_customer_country_code"], "AT");
  EXPECT_EQ(body["p_payout_id"], nullptr);
  // The line totals are worked out before sending: 3 times 1250 gives 3750. Each item carries its
  // own rate, because the invoice's single rate is 0 when rates are mixed.
  EXPECT_EQ(body["p_items"],
            Json::parse(R"([{"description":"Beratung","quantity":3,"unitPriceCents":1250,
                             "lineTotalCents":3750,"taxRateBp":1900},
                            {"description":"Porto","quantity":1,"unitPriceCents":150,
                             "lineTotalCents":150,"taxRateBp":700}])"));
  EXPECT_EQ(backend.query(
                "SELECT customer_country_code FROM commerce_invoices")[0]["customer_country_code"],
            "AT");

  // The changed customer name shows that the operation id alone decides. The repeat returns the
  // first invoice with its old name and neither updates it nor reports a conflict.
  backend.clear_requests();
  args["customerName"] = "Jemand anderes";
  const Json repeated = call("create_cloud_invoice", args);
  EXPECT_EQ(repeated, created);
  for (const std::string& request : commerce_requests()) {
    EXPECT_FALSE(request.starts_with("POST")) << request;
  }
  // This invoice has no operation id of the earlier call and so is a new one. Its number 2025-002
  // shows that the repeat used up no number in between.
  create();
  EXPECT_EQ(backend.query("SELECT invoice_number FROM commerce_invoices ORDER BY invoice_number"),
            Json::parse(R"([{"invoice_number":"2025-001"},{"invoice_number":"2025-002"}])"));
}

// The body has no end, so the client must stop reading at a size limit of its own. Without one
// this call would not return.
TEST_F(CloudInvoiceCommandsTest, AListWithoutEndIsRefusedAsTooLarge) {
  backend.add_fault({.method = "GET",
                     .path_prefix = "/rest/v1/commerce_invoices",
                     .action = testing::FaultAction::endless_chunks});
  EXPECT_EQ(call("list_cloud_invoices"),
            Json::parse(R"({"message":"Die Antwort des Dienstes ist zu groß."})"));
}

// The service ended the token before the session's own expiry: the read renews it once.
TEST_F(CloudInvoiceCommandsTest, AReadRefusedForAnExpiredTokenRenewsTheSessionOnce) {
  create();
  // Counts the token requests logged since the last clear_requests, adding 1 for a matching path
  // and 0 otherwise. Clearing the log before each step keeps the sign-in and earlier renewals out
  // of the count.
  const auto refreshes = [this] {
    std::size_t count = 0;
    for (const auto& request : backend.requests()) {
      count += request.path() == "/auth/v1/token";
    }
    return count;
  };
  const testing::HostedFault expired{.method = "GET",
                                     .path_prefix = "/rest/v1/commerce_invoices",
                                     .status = 401,
                                     .body = R"({"code":"PGRST301","message":"JWT expired"})"};
  // Limited to one use, the fault refuses the first read and lets the second through. The expected
  // path is read, 401, renewal, read again, and the caller sees just the list.
  testing::HostedFault once = expired;
  once.times = 1;
  backend.add_fault(once);
  backend.clear_requests();
  const Json listed = call("list_cloud_invoices");
  ASSERT_TRUE(listed.is_array()) << listed;
  EXPECT_EQ(listed.size(), 1u);
  EXPECT_EQ(refreshes(), 1u);

  backend.add_fault(expired);  // refused for good: one renewal, then the refusal
  backend.clear_requests();
  // The renewed token is refused as well, and that second 401 goes back to the caller as a
  // message. Renewing on each refusal would loop here, as this fault does not run out.
  EXPECT_TRUE(call("list_cloud_invoices").contains("message"));
  EXPECT_EQ(refreshes(), 1u);
}

// The code write_refused tells a caller that nothing was written and that a new attempt is
// harmless. It belongs to refusals made before the function call, not to an answer that came from
// the service.
TEST_F(CloudInvoiceCommandsTest, RefusalsBeforeAnyWriteSayNothingWasWritten) {
  Json no_items = new_cloud_invoice();
  no_items["items"] = Json::array();
  backend.clear_requests();
  const Json empty = call("create_cloud_invoice", no_items);
  EXPECT_EQ(empty["message"], "Eine Rechnung benötigt mindestens eine Position.");
  EXPECT_EQ(empty["code"], "write_refused");
  // The items are checked before the first commerce request, so even the lookup is not sent.
  EXPECT_TRUE(commerce_requests().empty());

  backend.add_fault({.method = "POST",
                     .path_prefix = "/rest/v1/rpc/create_commerce_invoice",
                     .status = 409,
                     .body = "dup"});
  // The request did reach the service, so the answer carries no write_refused code. The raw body
  // is replaced by a general message.
  const Json duplicate = call("create_cloud_invoice", new_cloud_invoice());
  EXPECT_EQ(duplicate, (Json{{"message", "Unerwartete Antwort vom Cloud-Dienst."}}));  // not "dup"

  // Without a cloud address the stored session belongs to no backend: nobody is signed in.
  point_settings_at("   ");
  // An address of blanks counts as no address. The refusal names the missing sign-in, not the
  // setting, and comes early enough to carry write_refused.
  const Json unconfigured = call("create_cloud_invoice", new_cloud_invoice());
  EXPECT_EQ(unconfigured["message"],
            "Nicht angemeldet. Vorgänge können ohne Konto nicht eindeutig zugeordnet werden.");
  EXPECT_EQ(unconfigured["code"], "write_refused");
}

// Takes one payment through a lost answer, a lookup by operation id, a retry and its deletion. The
// same operation id, pay-1, ties the first three together.
TEST_F(CloudInvoiceCommandsTest, APaymentWhoseAnswerWasLostIsFoundByItsOperation) {
  const std::string invoice = create();
  backend.clear_requests();
  // The amount is checked locally, so zero is refused without a request.
  const Json zero = pay(invoice, 0);
  EXPECT_EQ(zero, (Json{{"message", "Der Zahlbetrag muss größer als null sein."},
                        {"code", "write_refused"}}));
  EXPECT_TRUE(commerce_requests().empty());

  // The backend carries the booking out and then drops the connection, so the payment exists
  // although the client saw a failure. One use is enough: the retry below has to get its answer.
  backend.add_fault({.method = "POST",
                     .path_prefix = "/rest/v1/rpc/record_commerce_invoice_payment",
                     .action = testing::FaultAction::serve_then_cut,
                     .times = 1});
  const Json lost = pay(invoice, 4000, {{"agentOperationId", "pay-1"}});
  // Unlike write_refused, this code leaves open whether the payment was booked. A caller has to
  // look it up or retry under the same operation id, since a fresh id could book it twice.
  EXPECT_EQ(lost["code"], "unconfirmed_write") << lost;
  EXPECT_EQ(lost["message"], "Cloud nicht erreichbar. Bitte versuche es später erneut.");
  const Json found = call("find_write_result", {{"kind", "invoice_payment"}, {"id", "pay-1"}});
  ASSERT_TRUE(found.contains("id")) << found;

  // The retry under the same operation books nothing new.
  const Json retried = pay(invoice, 4000, {{"agentOperationId", "pay-1"}});
  EXPECT_EQ(retried["id"], found["id"]);
  EXPECT_EQ(retried["amountCents"], 4000);
  // A single row proves that the retry returned the stored payment. A second booking would show
  // two rows and 8000 cents paid on an invoice of 4624.
  const Json payments = call("list_cloud_invoice_payments", {{"invoiceId", invoice}});
  ASSERT_EQ(payments.size(), 1u) << payments;
  EXPECT_EQ(payments[0], retried);

  const Json unconfirmed =
      call("delete_cloud_invoice_payment", {{"paymentId", found["id"]}, {"confirm", false}});
  EXPECT_EQ(unconfirmed["message"], "Das Löschen einer Zahlung muss bestätigt werden.");
  EXPECT_EQ(call("list_cloud_invoice_payments", {{"invoiceId", invoice}}).size(), 1u);
  // Null is the answer of a successful deletion. The empty list after it confirms that the payment
  // is gone.
  EXPECT_EQ(call("delete_cloud_invoice_payment", {{"paymentId", found["id"]}, {"confirm", true}}),
            Json(nullptr));
  EXPECT_EQ(call("list_cloud_invoice_payments", {{"invoiceId", invoice}}), Json::array());
}

// The reconciliation of the account in use asks the hosted backend, where its writes land: the
// lost payment is settled there, an attempt that never arrived stays open.
TEST_F(CloudInvoiceCommandsTest, ReconcilingTheCloudAccountSettlesALostPaymentItFinds) {
  const std::string invoice = create();
  // Records the intent to pay before the payment is sent. Its id is passed again as
  // agentOperationId, and that shared value lets the reconciliation match an intent with a hosted
  // payment.
  const auto open = [&](const std::string& id, std::int64_t cents) {
    return call("open_write_intent", {{"id", id},
                                      {"kind", "invoice_payment"},
                                      {"target", invoice},
                                      {"arguments", {{"amountCents", cents}}}});
  };
  const Json lost = open("pay-lost", 4000);
  ASSERT_EQ(lost["outcome"], "started") << lost;
  backend.add_fault({.method = "POST",
                     .path_prefix = "/rest/v1/rpc/record_commerce_invoice_payment",
                     .action = testing::FaultAction::serve_then_cut,
                     .times = 1});
  // The payment is booked although its answer is lost, so the backend holds a row for pay-lost
  // that the intent does not know of yet.
  EXPECT_EQ(pay(invoice, 4000, {{"agentOperationId", "pay-lost"}})["code"], "unconfirmed_write");
  // Passed over, so that a second attempt can be opened beside it.
  call("supersede_write_intent", {{"id", "pay-lost"}, {"scope", lost["scope"]}});
  // No payment follows this intent, so the backend has nothing under its id.
  ASSERT_EQ(open("pay-never-sent", 2500)["outcome"], "started");

  const Json summary = call("reconcile_write_intents", Json::object());
  // The superseded pay-lost is still looked up and settled; being passed over does not take it out
  // of the reconciliation. Unanswered is 0 because the backend replied about both, and a reply
  // that finds no payment leaves an intent open.
  EXPECT_EQ(summary, (Json{{"settled", 1}, {"stillOpen", 1}, {"unanswered", 0}}));
  const Json left =
      call("unresolved_write_intent", {{"kind", "invoice_payment"}, {"target", invoice}});
  ASSERT_EQ(left.size(), 1u) << left;
  EXPECT_EQ(left[0]["id"], "pay-never-sent");
}

TEST_F(CloudInvoiceCommandsTest, ListsCarryThePaymentStatesFromOneTotalsCall) {
  // The state depends on the current day, so the due dates are set relative to it. An invoice due
  // today is not overdue yet; one due yesterday is.
  const std::string today = base::local_today();
  const std::string yesterday =
      base::calendar_date_text(*base::add_days(*base::parse_calendar_date(today), -1));
  // The invoices are numbered 2025-001 to 2025-004 in this order. The update below takes the
  // digits from position 6 on, 001 for the first, so that created_at sorts as text in the same
  // order.
  const std::string overdue = create();
  const std::string partly = create();
  const std::string paid = create();
  const std::string untouched = create();
  // Created a second apart, in the order made.
  backend.execute(
      "UPDATE commerce_invoices SET created_at = '2025-03-20T10:00:' || substr(invoice_number, 6) "
      "|| 'Z'");
  // This invoice and the partly paid one both owe 10000 and receive 4000. The due date alone
  // separates their states.
  backend.execute("UPDATE commerce_invoices SET total_cents = 10000, due_on = '" + yesterday +
                  "' WHERE id = '" + overdue + "'");
  backend.execute("UPDATE commerce_invoices SET total_cents = 10000, due_on = '" + today +
                  "' WHERE id IN ('" + partly + "', '" + paid + "')");
  // Without a due date an invoice cannot become overdue. It also keeps its original total of 4624.
  backend.execute("UPDATE commerce_invoices SET due_on = NULL WHERE id = '" + untouched + "'");
  ASSERT_TRUE(pay(overdue, 4000).contains("id"));
  ASSERT_TRUE(pay(partly, 4000).contains("id"));
  // A payment above the total is accepted: 12000 on 10000 counts as paid, and the remainder stops
  // at 0 instead of turning negative.
  ASSERT_TRUE(pay(paid, 12000).contains("id"));

  backend.clear_requests();
  const Json listed = call("list_cloud_invoices_with_payments");
  ASSERT_TRUE(listed.is_array()) << listed;
  const std::vector<std::string> sent = commerce_requests();
  // One read of the invoices and one totals call for the whole organisation, however many invoices
  // there are. Asking for each invoice would take five requests here.
  ASSERT_EQ(sent.size(), 2u);
  // The id settles the order of invoices created at the same time, which keeps the list stable
  // between calls.
  EXPECT_TRUE(sent[0].find("&order=created_at.desc,id.desc") != std::string::npos) << sent[0];
  EXPECT_EQ(sent[1], "POST /rest/v1/rpc/commerce_invoice_paid_totals");
  EXPECT_EQ(last_body("/rest/v1/rpc/commerce_invoice_paid_totals"), (Json{{"org_id", "o1"}}));

  struct Expected {
    std::string id;
    std::int64_t paid;
    std::int64_t remaining;
    std::string_view state;
  };
  // Overdue takes precedence over partially paid: the oldest invoice has 4000 of 10000 paid like
  // its neighbour, yet reports overdue.
  ASSERT_EQ(listed.size(), 4u);
  // Newest first.
  const std::vector<Expected> expected{{untouched, 0, 4624, "open"},
                                       {paid, 12000, 0, "paid"},
                                       {partly, 4000, 6000, "partially_paid"},
                                       {overdue, 4000, 6000, "overdue"}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(listed[i]["id"], expected[i].id) << i;
    EXPECT_EQ(listed[i]["paidCents"], expected[i].paid) << i;
    EXPECT_EQ(listed[i]["remainingCents"], expected[i].remaining) << i;
    EXPECT_EQ(listed[i]["paymentState"], expected[i].state) << i;
    // The 21 fields of a plain invoice plus paidCents, remainingCents and paymentState.
    EXPECT_EQ(listed[i].size(), 24u);
  }
  const Json items = call("list_cloud_invoice_items", {{"invoiceId", paid}});
  ASSERT_EQ(items.size(), 2u) << items;
  EXPECT_EQ(items[0]["description"], "Beratung");
  EXPECT_EQ(items[1]["taxRateBp"], 700);

  // Without a stored session the two lists answer null, which differs from the empty array of a
  // signed-in account without invoices. The items of one invoice give a message instead, and
  // nothing is sent, not even a token request.
  ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry));
  backend.clear_requests();
  EXPECT_EQ(call("list_cloud_invoices"), Json(nullptr));
  EXPECT_EQ(call("list_cloud_invoices_with_payments"), Json(nullptr));
  EXPECT_EQ(call("list_cloud_invoice_items", {{"invoiceId", paid}}),
            (Json{{"message", "Bitte melde dich an, um Mirevast zu nutzen."}}));
  EXPECT_TRUE(backend.requests().empty());
}

TEST_F(CloudInvoiceCommandsTest, AnotherOrganisationReachesNoneOfIt) {
  const std::string invoice = create();
  ASSERT_TRUE(pay(invoice, 100).contains("id"));
  sign_in(account::kOtto);
  // An invoice of another organisation gets the same answer as an id that does not exist.
  const Json not_found{{"message", "Rechnung wurde nicht gefunden."}};
  EXPECT_EQ(call("list_cloud_invoices"), Json::array());
  EXPECT_EQ(call("list_cloud_invoice_items", {{"invoiceId", invoice}}), not_found);
  EXPECT_EQ(call("list_cloud_invoice_payments", {{"invoiceId", invoice}}), not_found);
  const Json foreign_payment = pay(invoice, 100);
  EXPECT_EQ(foreign_payment["message"], "Rechnung wurde nicht gefunden.");
  EXPECT_EQ(foreign_payment["code"], "write_refused");
  // Counted in the table itself, past the organisation filter: the payment made by o1 is still the
  // only one.
  EXPECT_EQ(backend.query("SELECT count(*) AS n FROM commerce_invoice_payments")[0]["n"], 1);

  backend.clear_requests();
  // These ids hold path or query characters, or nothing at all. They are refused before a request
  // is built, as "a&b" placed in the query string would start a further parameter.
  for (std::string_view id : {"../x", "a&b", ""}) {
    EXPECT_EQ(call("list_cloud_invoice_items", {{"invoiceId", id}}), not_found) << id;
  }
  EXPECT_TRUE(commerce_requests().empty());
}

}  // namespace
}  // namespace mirevast::invoicing
