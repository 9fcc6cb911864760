// The local invoice store on a migrated database: what each account sees, the records' JSON
// and strict row reading, and the numbering and insertion of new invoices.

#include "domains/invoicing/invoice_store.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "domains/invoicing/invoice_insert.hpp"
#include "domains/invoicing/invoicing_error_commands.hpp"
#include "domains/invoicing/payments/payment_insert.hpp"
#include "support/test_database.hpp"

namespace mirevast::invoicing {
namespace {

// Runs the invoice store's functions straight against a migrated SQLite database that belongs to
// one test. Rows get there in two ways: seed writes a raw row with a chosen id, scope and number,
// while insert takes the real path through build_new_invoice and insert_invoice, which picks the
// number itself. number_of wraps insert for tests that care about the number alone. The results
// are read back through the store's own functions or by plain SQL on the same database, so a test
// can tell what was stored from what an account is shown.
class InvoiceStoreTest : public ::testing::Test {
 protected:
  sqlite3* handle() { return db.handle(); }

  // Skips numbering and validation, so a test can set up gaps, odd suffixes and foreign scopes.
  // The values are pasted into the SQL text, so number and scope must not contain a single quote.
  // Columns it leaves out come back in the JSON test as 0, EUR, DE or null.
  void seed(std::int64_t id, std::string_view scope, std::string_view number) {
    db.exec(fmt::format(
        "INSERT INTO invoices (id, organization_id, invoice_number, issued_on, customer_name, "
        "subtotal_cents, tax_cents, total_cents, status, scope) VALUES ({}, 1, '{}', "
        "'2025-03-01', 'Kunde', 1000, 190, 1190, 'issued', '{}')",
        id, number, scope));
  }

  // A new invoice of one position at 19 %, issued on the date.
  std::expected<InvoiceRecord, InvoicingError> insert(
      std::string_view scope, std::string issued_on,
      std::optional<std::string_view> operation_id = std::nullopt,
      std::vector<InvoiceLineItemInput> items = {{"Beratung", 1, 1000, std::nullopt}}) {
    NewInvoiceRequest request;
    request.customer_name = "Kunde";
    request.issued_on = std::move(issued_on);
    request.items = std::move(items);
    request.currency = "EUR";
    request.tax_rate_bp = 1900;
    // Default settings, so nothing but the request shapes the invoice. Odd dates such as "" or
    // "20%5-01-01" get through here, because building does not judge the issue date;
    // check_issue_date does that on its own.
    auto prepared = build_new_invoice(request, {});
    EXPECT_TRUE(prepared);
    return insert_invoice(handle(), scope, request, *prepared, std::nullopt, operation_id);
  }

  // Returns "" when the insertion fails, so the caller's comparison fails as well and the
  // described error is in the output, instead of an empty result being dereferenced.
  std::string number_of(std::string_view scope, std::string issued_on) {
    auto inserted = insert(scope, std::move(issued_on));
    EXPECT_TRUE(inserted) << (inserted ? "" : describe(inserted.error()));
    return inserted ? inserted->invoice_number : "";
  }

  // Built together with the fixture, which gtest creates anew for each test, so the sequence and
  // operation ids of one test cannot shift another.
  testing::TestDatabase db{testing::migrated_template()};
};

TEST_F(InvoiceStoreTest, AnAccountSeesOnlyItsOwnInvoices) {
  // The local rows 1, 3 and 5 alternate with a cloud row and an unattributed one, so a lost scope
  // filter would show up as extra ids in the list.
  seed(1, "local", "2025-001");
  seed(2, "cloud:7", "2025-002");
  seed(3, "local", "2025-003");
  seed(4, "unattributed", "2025-004");
  seed(5, "local", "2025-005");

  const auto listed = list_invoice_records(handle(), "local");
  ASSERT_TRUE(listed);
  std::vector<std::int64_t> ids;
  for (const InvoiceRecord& invoice : *listed) {
    ids.push_back(invoice.id);
  }
  // The seeds share one issue date, and the later row comes first.
  EXPECT_EQ(ids, (std::vector<std::int64_t>{5, 3, 1}));
  // An account without invoices gets an empty list, not an error.
  EXPECT_TRUE(list_invoice_records(handle(), "cloud:8")->empty());

  // Invoices 2 and 4 exist, but local gets the same row_not_found as for an id that is not there.
  // An unattributed row does not fall to the local account either.
  for (const std::int64_t other : {2, 4}) {
    EXPECT_EQ(get_invoice(handle(), other, "local").error().kind, db::DbErrorKind::row_not_found);
    EXPECT_EQ(invoice_exists(handle(), other, "local").error().kind,
              db::DbErrorKind::row_not_found);
  }
  EXPECT_TRUE(invoice_exists(handle(), 2, "cloud:7"));
}

TEST_F(InvoiceStoreTest, WritesEveryMemberAndNullForWhatIsAbsent) {
  seed(1, "local", "2025-001");
  const auto invoice = get_invoice(handle(), 1, "local");
  ASSERT_TRUE(invoice);
  const Json json = invoice_record_json(*invoice);
  // Comparing the dumped text pins the order of the members as well as their names, and that an
  // absent value is written as null and not left out. createdAt is taken from the record because
  // seed does not set it. smallBusiness is the number 0, not false.
  EXPECT_EQ(json.dump(),
            R"({"id":1,"organizationId":1,"scope":"local","invoiceNumber":"2025-001",)"
            R"("issuedOn":"2025-03-01","customerName":"Kunde","customerAddress":"",)"
            R"("taxRateBp":0,"subtotalCents":1000,"taxCents":190,"totalCents":1190,)"
            R"("currency":"EUR","status":"issued","payoutId":null,"pdfPath":null,"createdAt":")" +
                invoice->created_at +
                R"(","serviceDateFrom":null,"serviceDateTo":null,"dueOn":null,"smallBusiness":0,)"
                R"("issuerTaxNumber":null,"issuerVatId":null,"buyerReference":null,)"
                R"("customerPostalCode":null,"customerCity":null,"customerCountryCode":"DE",)"
                R"("customerElectronicAddress":null,"customerElectronicAddressScheme":null})");

  // Names three columns only, so the JSON below also shows what the others read as: method is
  // bank_transfer, and createdAt is an empty string rather than null.
  db.exec(
      "INSERT INTO invoice_payments (invoice_id, paid_on, amount_cents) VALUES (1, '2025-03-02', "
      "500)");
  const auto payments = list_invoice_payment_records(handle(), 1, "local");
  ASSERT_TRUE(payments);
  ASSERT_EQ(payments->size(), 1u);
  EXPECT_EQ(invoice_payment_json(payments->front()).dump(),
            R"({"id":1,"invoiceId":1,"paidOn":"2025-03-02","amountCents":500,)"
            R"("method":"bank_transfer","note":null,"bankTransactionId":null,"createdAt":"",)"
            R"("agentOperationId":null})");
}

TEST_F(InvoiceStoreTest, ARowThatDoesNotReadFailsTheWholeList) {
  seed(1, "local", "2025-001");
  seed(2, "local", "2025-002");
  // SQLite keeps text that does not convert to a number even in an integer column, which is how a
  // value of the wrong type can sit in a row.
  db.exec("UPDATE invoices SET tax_cents = 'neunzehn' WHERE id = 1");
  const auto listed = list_invoice_records(handle(), "local");
  // Row 2 still reads well, yet the caller gets the error and no shortened list, so a damaged
  // invoice cannot go missing unnoticed.
  ASSERT_FALSE(listed);
  EXPECT_EQ(listed.error().message, "column tax_cents: value of another type");
  // The list written straight from the rows refuses what the record's reader refuses.
  const auto written = list_written_invoices(handle(), "local");
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().message, listed.error().message);
}

TEST_F(InvoiceStoreTest, NumbersRunPerYearAcrossAccounts) {
  // The sequence hangs on the year alone: cloud:7 gets 002 because local already took 001, while
  // 2024 starts at its own 001. An empty date counts under the prefix 0000.
  EXPECT_EQ(number_of("local", "2025-03-01"), "2025-001");
  EXPECT_EQ(number_of("cloud:7", "2025-06-01"), "2025-002");
  EXPECT_EQ(number_of("local", "2024-12-31"), "2024-001");
  EXPECT_EQ(number_of("local", ""), "0000-001");

  // 001 and 002 were taken by the insertions above, so the seeds fill 003 to 041 and the next
  // number is 042. Ids from 103 up keep clear of the ids those insertions received.
  for (int n = 3; n <= 41; ++n) {
    seed(100 + n, "local", fmt::format("2025-{:03}", n));
  }
  EXPECT_EQ(number_of("local", "2025-03-01"), "2025-042");
  // Three digits are a minimum width, not a limit: after 999 comes 1000.
  seed(998, "local", "2025-999");
  EXPECT_EQ(number_of("local", "2025-03-01"), "2025-1000");
}

TEST_F(InvoiceStoreTest, AGapOrADeletedAccountNeverStopsOrRepeatsTheSequence) {
  // With 001 and 003 stored, the next number is the highest plus one. Counting the rows would give
  // 003 again and collide.
  seed(1, "local", "2025-001");
  seed(2, "local", "2025-003");
  EXPECT_EQ(number_of("local", "2025-03-01"), "2025-004");

  EXPECT_EQ(number_of("cloud:7", "2025-03-01"), "2025-005");
  // This removes 005, so the highest number left in the table is 004. The next one is still 006,
  // which shows that the sequence does not rest on the remaining rows alone and a number once
  // given is not given twice.
  db.exec("DELETE FROM invoices WHERE scope = 'cloud:7'");
  EXPECT_EQ(number_of("local", "2025-03-01"), "2025-006");
}

TEST_F(InvoiceStoreTest, TheYearIsComparedAsTextNotAsAPattern) {
  // Of these three only 007 has a numeric suffix. The other two must be passed over without an
  // error, which gives 008 in the last check.
  seed(1, "local", "2025-007");
  seed(2, "local", "2025-ABC");
  seed(3, "local", "2025-");
  // As LIKE patterns, 20%5 and 20_5 would both match 2025-007 and continue at 008. Compared as
  // text, each is a prefix of its own and starts at 001.
  EXPECT_EQ(number_of("local", "20%5-01-01"), "20%5-001");
  EXPECT_EQ(number_of("local", "20_5-01-01"), "20_5-001");
  EXPECT_EQ(number_of("local", "2025-01-01"), "2025-008");
}

TEST_F(InvoiceStoreTest, StoresTheInvoiceWholeOrNotAtAll) {
  // Makes the insertion fail at the item "drei", late in the work, so zero rows in both tables
  // show that everything written before it was rolled back.
  db.exec(
      "CREATE TRIGGER refuse_third BEFORE INSERT ON invoice_items WHEN NEW.description = 'drei' "
      "BEGIN SELECT RAISE(ABORT, 'third item refused'); END");
  const auto failed = insert("local", "2025-03-01", "op-x",
                             {{"eins", 1, 100, std::nullopt},
                              {"zwei", 1, 100, std::nullopt},
                              {"drei", 1, 100, std::nullopt}});
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind, InvoicingError::Kind::database);
  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM invoices"), 0);
  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM invoice_items"), 0);

  // The same operation id is accepted and the number is 2025-001, so the failed attempt used up
  // neither.
  const auto stored = insert("local", "2025-03-01", "op-x",
                             {{"eins", 2, 100, 700}, {"zwei", 1, 250, std::nullopt}});
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->invoice_number, "2025-001");
  EXPECT_EQ(stored->status, "issued");
  EXPECT_EQ(stored->customer_country_code, "DE");
  EXPECT_EQ(stored->pdf_path, std::nullopt);
  EXPECT_EQ(db.text("SELECT agent_operation_id FROM invoices"), "op-x");
  const auto items = list_invoice_items(handle(), stored->id, "local");
  ASSERT_TRUE(items);
  ASSERT_EQ(items->size(), 2u);
  // The line total is 2 × 100 = 200, and 700 is the position's own rate. The id is taken from the
  // result because the database assigns it.
  EXPECT_EQ(items->at(0),
            (InvoiceItemRecord{items->at(0).id, stored->id, "eins", 2, 100, 200, 700}));
  EXPECT_LT(items->at(0).id, items->at(1).id);
  // Items of another account's invoice come back as an empty list, whereas get_invoice answers
  // row_not_found.
  EXPECT_TRUE(list_invoice_items(handle(), stored->id, "cloud:7")->empty());
}

TEST_F(InvoiceStoreTest, AnOperationIdCreatesOneInvoiceOnTheDevice) {
  ASSERT_TRUE(insert("local", "2025-03-01", "op-1"));
  // The second attempt under op-1 is refused for the same account and for another one alike, so
  // the id is unique across scopes.
  for (std::string_view scope : {"local", "cloud:7"}) {
    const auto again = insert(scope, "2025-03-01", "op-1");
    ASSERT_FALSE(again) << scope;
    EXPECT_EQ(again.error().kind, InvoicingError::Kind::operation_already_created);
    EXPECT_EQ(to_failure(again.error()).message, "this agent operation already created an invoice");
  }
  EXPECT_EQ(find_invoice_by_operation(handle(), "op-1", "local").value()->invoice_number,
            "2025-001");
  // The lookup stays within the account even though the refusal does not. Nothing found is a
  // successful, empty answer, not an error.
  EXPECT_EQ(find_invoice_by_operation(handle(), "op-1", "cloud:7").value(), std::nullopt);
  EXPECT_EQ(db.integer("SELECT COUNT(*) FROM invoices"), 1);
  // Two refused attempts lie between, and the number that follows 001 is still 002.
  EXPECT_EQ(number_of("local", "2025-03-01"), "2025-002");
}

TEST_F(InvoiceStoreTest, AnOperationBooksOnePaymentAndOnlyOnItsAccountsInvoices) {
  seed(1, "local", "2025-001");
  seed(2, "cloud:7", "2025-002");
  const NewInvoicePayment payment{1, "2025-03-02", 500, "cash", std::nullopt};

  // Invoice 2 belongs to cloud:7, so local cannot book on it. The failed attempt must not claim
  // p-1, or the first proper booking below would not come back as new.
  const auto foreign = record_invoice_payment_once(
      handle(), "local", "p-1", NewInvoicePayment{2, "2025-03-02", 500, "cash", std::nullopt},
      "local");
  ASSERT_FALSE(foreign);
  EXPECT_EQ(foreign.error().kind, InvoicingError::Kind::database);
  EXPECT_EQ(
      insert_invoice_payment(handle(), "local", {2, "2025-03-02", 1, "cash", {}}).error().kind,
      InvoicingError::Kind::database);

  const auto first = record_invoice_payment_once(handle(), "local", "p-1", payment, "local");
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->reused);
  // A repeat under the same operation id succeeds with the stored payment and sets reused, so a
  // caller can retry without booking twice.
  const auto again = record_invoice_payment_once(handle(), "local", "p-1", payment, "local");
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->reused);
  EXPECT_EQ(again->payment, first->payment);

  // The operation id is unique on the device: another account's booking under it writes nothing.
  seed(3, "cloud:7", "2025-003");
  const auto other = record_invoice_payment_once(
      handle(), "cloud:7", "p-1", NewInvoicePayment{3, "2025-03-02", 500, "cash", std::nullopt},
      "cloud:7");
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error().kind, InvoicingError::Kind::database);
  // Five attempts were made and one row exists: the first booking on invoice 1.
  EXPECT_EQ(db.integer("SELECT count(*) FROM invoice_payments"), 1);
}

}  // namespace
}  // namespace mirevast::invoicing
