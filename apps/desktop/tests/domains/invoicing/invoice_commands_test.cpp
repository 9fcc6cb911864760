// The invoice commands through the dispatcher, signed in to organisation o1 at the loopback
// hosted backend, in the development mode (local writes allowed) and once in the shipped mode:
// issuing with its numbers, totals and one audit entry, repeats under an operation id,
// refusals that say nothing was written, payments and their states, and the settings.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "base/calendar_date.hpp"
#include "base/json_list.hpp"
#include "domains/invoicing/invoice_account_fixture.hpp"
#include "domains/invoicing/invoice_lists.hpp"
#include "domains/invoicing/invoice_store.hpp"

namespace mirevast::invoicing {
namespace {

// Drives the invoice commands by name and then checks both the JSON answer and the rows left in
// the database, because a refusal counts only when nothing was written. Invoices come in two ways:
// through create_invoice, with its checks, numbering and totals, or straight into the table with
// seed_invoice when a test needs a free amount, due date or scope. Payments go through pay, which
// fills in valid arguments that a test overrides one at a time. Direct SQL between two calls sets
// up states the commands themselves would refuse.
class InvoiceCommandsTest : public InvoiceAccountTest {
 protected:
  // An invoice of the account over `total` cents at 0 %, due on the date given.
  std::int64_t seed_invoice(std::int64_t total, std::string_view due_on) {
    // The row bypasses create_invoice, so it has no positions, no audit entry and no mode check.
    // With tax 0 the subtotal equals the total. The number is built from the row count, R-1 for
    // the first and R-2 for the second, which keeps it apart from numbers of the form 2025-001.
    live.exec(
        "INSERT INTO invoices (organization_id, invoice_number, issued_on, customer_name, "
        "subtotal_cents, tax_cents, total_cents, status, scope, due_on) VALUES (1, 'R-" +
        std::to_string(live.integer("SELECT count(*) FROM invoices") + 1) +
        "', '2025-01-01', "
        "'Kunde', " +
        std::to_string(total) + ", 0, " + std::to_string(total) + ", 'issued', '" +
        std::string(kAccountScope) + "', '" + std::string(due_on) + "')");
    // The highest id is the row just inserted, as ids grow with each insert and nothing else
    // writes in between.
    return live.integer("SELECT max(id) FROM invoices");
  }

  Json pay(std::int64_t invoice_id, std::int64_t cents, Json extra = Json::object()) {
    // These defaults form a payment that is accepted as long as the amount fits what is open, so a
    // refusal can be traced to the amount or to the one member a test changes.
    Json args = {{"invoiceId", invoice_id},
                 {"paidOn", "2025-03-25"},
                 {"amountCents", cents},
                 {"method", "bank_transfer"}};
    // Members of extra replace defaults of the same name, so {"paidOn": "heute"} overrides the
    // date, while a new name such as agentOperationId is added.
    args.update(extra);
    return call("record_invoice_payment", args);
  }
};

// Follows one invoice from its arguments to the stored figures, with terms of 14 days set
// beforehand because the due date is worked out when the invoice is created.
TEST_F(InvoiceCommandsTest, IssuesALegalInvoiceWithItsOwnNumberAndTotals) {
  save_settings({{"paymentTermsDays", 14}, {"issuerTaxNumber", "12/345/67890"}});
  const Json invoice = call("create_invoice", new_invoice());
  ASSERT_TRUE(invoice.contains("id")) << invoice.dump();

  // The keys are collected in the order the answer holds them, so the comparison fixes the order
  // as well as the names. A new, missing or moved member fails here.
  std::vector<std::string> keys;
  for (const auto& [key, value] : invoice.items()) {
    keys.push_back(key);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"id",
                                            "organizationId",
                                            "scope",
                                            "invoiceNumber",
                                            "issuedOn",
                                            "customerName",
                                            "customerAddress",
                                            "taxRateBp",
                                            "subtotalCents",
                                            "taxCents",
                                            "totalCents",
                                            "currency",
                                            "status",
                                            "payoutId",
                                            "pdfPath",
                                            "createdAt",
                                            "serviceDateFrom",
                                            "serviceDateTo",
                                            "dueOn",
                                            "smallBusiness",
                                            "issuerTaxNumber",
                                            "issuerVatId",
                                            "buyerReference",
                                            "customerPostalCode",
                                            "customerCity",
                                            "customerCountryCode",
                                            "customerElectronicAddress",
                                            "customerElectronicAddressScheme"}));
  EXPECT_EQ(invoice["invoiceNumber"], "2025-001");
  EXPECT_EQ(invoice["customerName"], "  Müller  ");  // stored as given
  EXPECT_EQ(invoice["scope"], kAccountScope);
  // The net is 3 × 1250 + 150 = 3900. Tax is rounded to whole cents within each rate: 19 % of 3750
  // is 712.5 and becomes 713, 7 % of 150 is 10.5 and becomes 11, together 724. The total is 3900 +
  // 724 = 4624.
  EXPECT_EQ(invoice["subtotalCents"], 3900);
  EXPECT_EQ(invoice["taxCents"], 724);
  EXPECT_EQ(invoice["totalCents"], 4624);
  // 14 days after 2025-03-20 runs past the end of March and gives 3 April.
  EXPECT_EQ(invoice["dueOn"], "2025-04-03");
  // The arguments name no service date, so the start of the service period falls back to the date
  // of issue.
  EXPECT_EQ(invoice["serviceDateFrom"], "2025-03-20");
  EXPECT_EQ(invoice["issuerTaxNumber"], "12/345/67890");
  EXPECT_EQ(live.integer("SELECT count(*) FROM invoice_items"), 2);
  EXPECT_EQ(audits("invoice_created"), 1);
}

// A retry must find the invoice by its operation id before the other arguments are checked.
// Otherwise the retry after the payout is deleted would be refused like an unknown payout.
TEST_F(InvoiceCommandsTest, AnOperationIdIssuesOnceEvenWhenItsPayoutIsGone) {
  live.exec(
      "INSERT INTO payouts (organization_id, occurred_on, amount_cents, scope) "
      "VALUES (1, '2025-03-20', 4624, 'cloud:o1')");
  const std::int64_t payout = live.integer("SELECT max(id) FROM payouts");
  const Json args = with(with(new_invoice(), "agentOperationId", "op-1"), "payoutId", payout);
  const Json first = call("create_invoice", args);
  ASSERT_TRUE(first.contains("id")) << first.dump();
  // Issuing also links the payout back to the invoice, so the connection is stored on both sides.
  EXPECT_EQ(live.integer("SELECT invoice_id FROM payouts WHERE id = " + std::to_string(payout)),
            first["id"]);

  EXPECT_EQ(call("create_invoice", args), first);
  live.exec("DELETE FROM payouts");
  // The retry carries another customer name and a payout that no longer exists. It still answers
  // with the first invoice and its first name, so a repeated operation id neither updates nor
  // inserts.
  const Json retried = call("create_invoice", with(args, "customerName", "Jemand anders"));
  EXPECT_EQ(retried["id"], first["id"]) << retried.dump();
  EXPECT_EQ(retried["customerName"], first["customerName"]);
  EXPECT_EQ(live.integer("SELECT count(*) FROM invoices"), 1);
  EXPECT_EQ(audits("invoice_created"), 1);
}

// Each case spoils one argument of an otherwise valid invoice, so the message can come from that
// argument alone. 2025-02-30 has the right form but is no calendar day, and a name of blanks
// counts as empty although accepted names keep their outer spaces.
TEST_F(InvoiceCommandsTest, ARefusalBeforeTheInsertSaysNothingWasWritten) {
  const Json refused = Json{{"code", "write_refused"}};
  struct Case {
    Json args;
    std::string message;
  };
  const Case cases[] = {
      {with(new_invoice(), "issuedOn", "15.03.2025"),
       "Das Rechnungsdatum muss ein gültiges Datum im Format JJJJ-MM-TT sein."},
      {with(new_invoice(), "issuedOn", "2025-02-30"),
       "Das Rechnungsdatum muss ein gültiges Datum im Format JJJJ-MM-TT sein."},
      {with(new_invoice(), "customerName", " \t"), "Der Kundenname darf nicht leer sein."},
      {with(new_invoice(), "items", Json::array()),
       "Eine Rechnung benötigt mindestens eine Position."},
      {with(new_invoice(), "payoutId", 999), "Diese Auszahlung gibt es in diesem Konto nicht."},
  };
  for (const Case& c : cases) {
    // The whole answer is compared, so a refusal carries a message and the code write_refused and
    // no further members.
    const Json answer = call("create_invoice", c.args);
    EXPECT_EQ(answer, (Json{{"message", c.message}, {"code", "write_refused"}})) << c.args.dump();
  }
  EXPECT_EQ(live.integer("SELECT count(*) FROM invoices"), 0);
}

// The stored numbers are 001 and 003, and the next is 004. Counting rows would give 003 a second
// time, and filling gaps would give 002.
TEST_F(InvoiceCommandsTest, NumbersContinueAfterTheLargestOfTheYear) {
  seed_invoice(100, "2025-01-15");
  live.exec("UPDATE invoices SET invoice_number = '2025-001'");
  seed_invoice(100, "2025-01-15");
  // The filter matches only the second seeded row, which still has its R- number, and leaves
  // 2025-001 as it is.
  live.exec("UPDATE invoices SET invoice_number = '2025-003' WHERE invoice_number LIKE 'R-%'");
  EXPECT_EQ(call("create_invoice", new_invoice())["invoiceNumber"], "2025-004");
}

TEST_F(InvoiceCommandsTest, TheShippedModeRefusesEveryLocalWriteWithAnAuditRow) {
  // SetUp has already switched to the development mode, so the shipped mode is set here. Seeding
  // still works afterwards because it writes by SQL and passes no command.
  state.runtime_mode = runtime::RuntimeMode::production_cloud;
  const std::int64_t invoice = seed_invoice(1000, "2025-04-01");
  const Json created = call("create_invoice", new_invoice());
  EXPECT_EQ(created["code"], "write_refused");
  EXPECT_TRUE(created["message"].get<std::string>().starts_with("CLOUD_REQUIRED: "));
  EXPECT_EQ(pay(invoice, 500)["code"], "write_refused");
  // No payment with id 1 exists, yet the answer equals the one for creating an invoice. The mode
  // is therefore checked before the payment is looked up.
  EXPECT_EQ(call("delete_invoice_payment", {{"paymentId", 1}, {"confirm", true}})["message"],
            created["message"]);
  // One row each for the refused creation, payment and deletion. The single invoice counted below
  // is the seeded one.
  EXPECT_EQ(live.integer("SELECT count(*) FROM audit_logs WHERE action = "
                         "'local_business_write_blocked' AND entity_type = 'commerce' AND "
                         "risk_level = 'high' AND result = 'denied'"),
            3);
  EXPECT_EQ(live.integer("SELECT count(*) FROM invoices"), 1);
  EXPECT_EQ(live.integer("SELECT count(*) FROM invoice_payments"), 0);
}

TEST_F(InvoiceCommandsTest, APaymentUnderAnOperationIsBookedOnceAndSettlesItsIntent) {
  const std::int64_t invoice = seed_invoice(10000, "2025-04-01");
  // The intent is opened under the same id the payment later carries as agentOperationId. That
  // shared id is what lets the booking settle it.
  ASSERT_EQ(call("open_write_intent", {{"id", "pi-1"},
                                       {"kind", "invoice_payment"},
                                       {"target", std::to_string(invoice)},
                                       {"arguments", {{"amountCents", 4000}}}})["outcome"],
            "started");
  const Json first = pay(invoice, 4000, {{"agentOperationId", "pi-1"}});
  ASSERT_TRUE(first.contains("id")) << first.dump();
  EXPECT_EQ(first["agentOperationId"], "pi-1");
  // The repeat answers with the stored payment. Booked again it would take the paid sum from 4000
  // to 8000 cents, which still fits the invoice, so the amount check alone would not stop it.
  EXPECT_EQ(pay(invoice, 4000, {{"agentOperationId", "pi-1"}}), first);
  EXPECT_EQ(live.integer("SELECT count(*) FROM invoice_payments"), 1);
  // The settled intent holds the id of the payment as its result, which ties the operation to the
  // row it produced.
  EXPECT_EQ(live.text("SELECT status || ':' || result_id FROM write_intents WHERE id = 'pi-1'"),
            "settled:" + std::to_string(first["id"].get<std::int64_t>()));
  EXPECT_EQ(audits("invoice_payment_recorded"), 1);

  // Only 6000 cents are open, so 15000 would also break the amount limit. The answer is
  // intent_mismatch all the same, because the payment stored under the id is compared with the new
  // values before the limit is applied.
  EXPECT_EQ(pay(invoice, 15000, {{"agentOperationId", "pi-1"}}),
            (Json{{"message",
                   "Zu diesem Vorgang ist bereits eine Zahlung über 4000 Cent vom 2025-03-25 "
                   "gebucht. Geänderte Werte sind eine Korrektur — bitte die vorhandene Zahlung "
                   "entfernen und neu buchen."},
                  {"code", "intent_mismatch"}}));
  EXPECT_EQ(live.integer("SELECT count(*) FROM invoice_payments"), 1);
}

// The refusals run against one invoice of 100,00 €. As none of them writes anything, the open
// amount in the messages stays the same from case to case.
TEST_F(InvoiceCommandsTest, PaymentsThatCannotBeBookedAreRefusedUnwritten) {
  const std::int64_t invoice = seed_invoice(10000, "2025-04-01");
  struct Case {
    std::int64_t cents;
    Json extra;
    std::string message;
  };
  const Json none = Json::object();
  const Case cases[] = {
      {0, none, "Der Zahlbetrag muss größer als null sein."},
      {-1, none, "Der Zahlbetrag muss größer als null sein."},
      {10001, none, "Der Zahlbetrag ist höher als der offene Betrag der Rechnung (100,00 €)."},
      {std::numeric_limits<std::int64_t>::max(), none,
       "Der Zahlbetrag ist höher als der offene Betrag der Rechnung (100,00 €)."},
      {100,
       {{"paidOn", "2025-02-30"}},
       "Das Zahlungsdatum muss ein gültiges Datum im Format JJJJ-MM-TT sein."},
      {100,
       {{"paidOn", "heute"}},
       "Das Zahlungsdatum muss ein gültiges Datum im Format JJJJ-MM-TT sein."},
      {100,
       {{"method", "Überweisung"}},
       "Die Zahlungsart muss bank_transfer, cash, card, paypal oder other sein."},
  };
  for (const Case& c : cases) {
    // 10001 is one cent more than is open, and the largest 64-bit value must get the same answer
    // instead of wrapping round to something that fits.
    EXPECT_EQ(pay(invoice, c.cents, c.extra),
              (Json{{"message", c.message}, {"code", "write_refused"}}))
        << c.cents << " " << c.extra;
  }
  // What is open shrinks with each payment, and a payment of the rest closes the invoice.
  ASSERT_TRUE(pay(invoice, 6000).contains("id"));
  // 10000 - 6000 leaves 4000, so 4001 is the smallest amount that is too high. The refusal does
  // not use up the operation id, as the next call books under the same one.
  EXPECT_EQ(pay(invoice, 4001, {{"agentOperationId", "rest"}})["message"],
            "Der Zahlbetrag ist höher als der offene Betrag der Rechnung (40,00 €).");
  const Json rest = pay(invoice, 4000, {{"agentOperationId", "rest"}});
  ASSERT_TRUE(rest.contains("id")) << rest;
  // Nothing is open any more at this point, so the repeat can succeed only because the operation
  // id is looked up before the amount is checked.
  EXPECT_EQ(pay(invoice, 4000, {{"agentOperationId", "rest"}}), rest) << "the repeat answers it";
  EXPECT_EQ(pay(invoice, 1)["code"], "write_refused");
  // Removing the payments makes the whole 10000 open again. The refusal that follows can then come
  // only from the invoice belonging to another scope.
  live.exec("DELETE FROM invoice_payments");
  live.exec("UPDATE invoices SET scope = 'cloud:o2'");
  EXPECT_EQ(pay(invoice, 100)["code"], "write_refused");
  EXPECT_EQ(live.integer("SELECT count(*) FROM invoice_payments"), 0);
}

// The state is derived from the due date and the payments at the time of reading. Being overdue
// outranks being partly paid, an invoice due today is not yet overdue, and an overpaid one has 0
// remaining rather than a negative amount.
TEST_F(InvoiceCommandsTest, TheListsDeriveWhatIsPaidOpenAndOverdue) {
  const std::string today = base::local_today();
  const std::string yesterday =
      base::calendar_date_text(*base::add_days(*base::parse_calendar_date(today), -1));
  struct Case {
    std::string due_on;
    std::vector<std::int64_t> payments;
    std::string state;
    std::int64_t paid;
    std::int64_t remaining;
  };
  // With the payments kMax, kMax and -5 the sum is held at the limit after each row: kMax, again
  // kMax, then kMax - 5. Limiting only the final sum would give kMax instead.
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  const std::vector<Case> cases = {
      {yesterday, {4000}, "overdue", 4000, 6000},
      {today, {1000, 3000}, "partially_paid", 4000, 6000},
      {yesterday, {12000}, "paid", 12000, 0},
      {yesterday, {}, "overdue", 0, 10000},
      {today, {}, "open", 0, 10000},
      // Rows from before payments were bounded: the sum stops at the limit instead of failing.
      {today, {kMax}, "paid", kMax, 0},
      {today, {kMax, kMax, -5}, "paid", kMax - 5, 0},
  };
  for (const Case& c : cases) {
    const std::int64_t id = seed_invoice(10000, c.due_on);
    for (const std::int64_t cents : c.payments) {
      // The payments are inserted directly because the command would refuse 12000 on an invoice of
      // 10000, as well as negative amounts.
      live.exec(
          "INSERT INTO invoice_payments (invoice_id, paid_on, amount_cents, created_at) "
          "VALUES (" +
          std::to_string(id) + ", '2025-03-25', " + std::to_string(cents) + ", datetime('now'))");
    }
  }
  // This invoice shares the organization_id of the others and differs in scope, so the size checks
  // below show that the lists filter by scope.
  live.exec(
      "INSERT INTO invoices (organization_id, invoice_number, issued_on, customer_name, "
      "subtotal_cents, tax_cents, total_cents, status, scope) VALUES (1, 'X-1', '2025-01-01', "
      "'Fremd', 1, 0, 1, 'issued', 'cloud:o2')");

  const Json listed = call("list_invoices_with_payments");
  ASSERT_EQ(listed.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // The list runs from newest to oldest and the cases were seeded in order. With seven cases,
    // case 0 is at index 6 and case 6 at index 0.
    const Json& entry = listed[cases.size() - 1 - i];  // newest first
    EXPECT_EQ(entry["paymentState"], cases[i].state) << i;
    EXPECT_EQ(entry["paidCents"], cases[i].paid) << i;
    EXPECT_EQ(entry["remainingCents"], cases[i].remaining) << i;
  }
  EXPECT_EQ(call("list_invoices").size(), cases.size());
  // The second to last entry is the second case, which has the two payments 1000 and 3000.
  EXPECT_EQ(call("list_invoice_payments", {{"invoiceId", listed[cases.size() - 2]["id"]}}).size(),
            2u);
}

// The lists are written straight from the rows; they must hold what the records' own JSON
// forms write, byte for byte, for every kind of value a record holds.
TEST_F(InvoiceCommandsTest, TheListsWriteEachRecordAsItsJsonFormDoes) {
  // Filled settings and a buyer reference give the issued invoice values in fields that the seeded
  // one leaves empty, so both forms of a record pass through the writers.
  save_settings(filled_settings());
  const std::int64_t issued = issue(with(new_invoice(), "buyerReference", "04011000-12345-03"));
  ASSERT_TRUE(pay(issued, 1200).contains("id"));
  const std::int64_t seeded = seed_invoice(5000, "2025-01-31");
  // The name mixes what a JSON writer has to treat differently: quotes, a backslash, a tab, a
  // control character and a character outside the basic plane. The address adds a line break.
  live.exec(
      "UPDATE invoices SET customer_name = 'Ä \"Zitat\" \\ Tab\t' || char(1) || ' 😀', "
      "customer_address = 'Zeile 1' || char(10) || 'Zeile 2', pdf_path = "
      "'/tmp/r.pdf', small_business = 1 WHERE id = " +
      std::to_string(seeded));
  auto connection = live.pool().acquire().value();
  const auto records = list_invoice_records(connection.get(), kAccountScope).value();
  const auto totals = paid_totals_by_invoice(connection.get(), kAccountScope).value();
  ASSERT_EQ(records.size(), 2u);

  // commands.text gives the raw answer, where call would parse it. Parsing would hide differences
  // in escaping and spacing.
  EXPECT_EQ(commands.text("list_invoices"), json_list(records, invoice_record_json).dump());
  EXPECT_EQ(
      commands.text("list_invoices_with_payments"),
      json_list(with_payments(records, totals, base::local_today()), invoice_with_payments_json)
          .dump());
  // Comparing two writers would miss a mistake they share, so the name is also checked after
  // parsing. The seeded invoice is the newer one and comes first.
  EXPECT_EQ(call("list_invoices").at(0)["customerName"], "Ä \"Zitat\" \\ Tab\t\x01 😀");

  // Text that is not UTF-8 is written with the replacement character, never as it is.
  live.exec("UPDATE invoices SET customer_name = 'Kunde ' || char(255) || x'ff' WHERE id = " +
            std::to_string(seeded));
  // char(255) is the valid character ÿ and stays. The blob x'ff' adds a lone byte that is not
  // UTF-8 and becomes U+FFFD.
  EXPECT_EQ(call("list_invoices_with_payments").at(0)["customerName"], "Kunde ÿ\uFFFD");
}

TEST_F(InvoiceCommandsTest, DeletingAPaymentNeedsConfirmationAndIsAudited) {
  const std::int64_t invoice = seed_invoice(10000, "2025-04-01");
  const Json payment = pay(invoice, 500);
  const Json args = {{"paymentId", payment["id"]}, {"confirm", false}};
  // Without confirmation the answer has a message but no code, unlike the write_refused answers.
  // The payment is still there for the confirmed call that follows.
  EXPECT_EQ(call("delete_invoice_payment", args),
            (Json{{"message", "Das Löschen einer Zahlung muss bestätigt werden."}}));
  EXPECT_EQ(call("delete_invoice_payment", with(args, "confirm", true)), Json(nullptr));
  EXPECT_EQ(live.integer("SELECT count(*) FROM invoice_payments"), 0);
  EXPECT_EQ(audits("invoice_payment_deleted"), 1);

  // With the audit table gone, booking and deleting still go through, so a failing audit entry
  // does not hold back a payment or its removal.
  live.exec("DROP TABLE audit_logs");
  const Json again = pay(invoice, 700);
  EXPECT_EQ(call("delete_invoice_payment", {{"paymentId", again["id"]}, {"confirm", true}}),
            Json(nullptr));
  EXPECT_EQ(live.integer("SELECT count(*) FROM invoice_payments"), 0);
}

TEST_F(InvoiceCommandsTest, SettingsAreSavedWholeOrNotAtAll) {
  // SetUp has already saved the issuer's name, address and tax number, so this is the state before
  // the change rather than a blank one. The country code and the address scheme are not among
  // those fields and show the built-in defaults.
  const Json defaults = call("get_invoice_settings");
  EXPECT_EQ(defaults.size(), 19u);
  EXPECT_EQ(defaults["issuerCountryCode"], "DE");
  EXPECT_EQ(defaults["issuerElectronicAddressScheme"], "EM");
  EXPECT_EQ(defaults["smallBusiness"], false);

  Json changed = defaults;
  changed["issuerName"] = "Beispiel GmbH";
  changed["bankIban"] = "DE02120300000000202051";
  // The settings are stored as one row per key, so a save can fail part of the way through. The
  // trigger refuses just the IBAN row while the changed issuer name is acceptable by itself.
  live.exec(
      "CREATE TRIGGER refuse_iban BEFORE INSERT ON settings WHEN NEW.key = 'invoice_bank_iban' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  EXPECT_EQ(call("save_invoice_settings", {{"settings", changed}}),
            (Json{{"message", "Datenbankfehler. Bitte versuche es erneut."}}));
  // The issuer name has to be back at its old value too, which shows that the rows written before
  // the failure were undone with it.
  EXPECT_EQ(call("get_invoice_settings"), defaults);

  live.exec("DROP TRIGGER refuse_iban");
  ASSERT_EQ(call("save_invoice_settings", {{"settings", changed}}), Json(nullptr));
  EXPECT_EQ(call("get_invoice_settings"), changed);
}

}  // namespace
}  // namespace mirevast::invoicing
