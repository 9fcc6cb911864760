// The payment state derived from total, paid sum, due date and today, and the rule that tells a
// repeated payment of one operation from a changed one.

#include <gtest/gtest.h>

#include "domains/invoicing/invoice_lists.hpp"
#include "domains/invoicing/invoicing_error_commands.hpp"
#include "domains/invoicing/payments/payment_match.hpp"
#include "domains/invoicing/payments/payment_state.hpp"

namespace mirevast::invoicing {
namespace {

// Runs the payment functions on fixed values, without a database. The first test feeds single
// figures to payment_position, the second lets with_payments give each invoice of a list its
// position and looks at the JSON of one entry, and the third puts a stored payment and a new
// request through match_existing_payment. The tests share no state, and today is handed in as
// text, so no result depends on the clock.
TEST(PaymentState, FollowsTotalPaidSumAndDueDate) {
  struct Case {
    std::int64_t total;
    std::int64_t paid;
    std::optional<std::string> due_on;
    std::string today;
    PaymentPosition expected;
  };
  using enum PaymentState;
  // An invoice counts as paid only when its total is above zero and covered, so 0 of 0 is open and
  // 500 on 0 is partially paid. Overdue beats partially paid, but the due day itself is still in
  // time: 4000 of 10000 due 2025-01-31 turns overdue on 2025-02-01. The remainder stops at 0 when
  // 12000 is paid on 10000, yet grows to 10300 when the paid sum is -300.
  const Case cases[] = {
      {10000, 10000, std::nullopt, "2025-01-31", {10000, 0, paid}},
      {10000, 12000, "2025-01-01", "2025-01-31", {12000, 0, paid}},
      {10000, 4000, "2025-01-31", "2025-01-31", {4000, 6000, partially_paid}},
      {10000, 4000, "2025-01-31", "2025-02-01", {4000, 6000, overdue}},
      {10000, 0, std::nullopt, "2099-12-31", {0, 10000, open}},
      {10000, 0, "2025-01-30", "2025-01-31", {0, 10000, overdue}},
      {0, 0, "2025-01-30", "2025-01-31", {0, 0, overdue}},
      {0, 0, std::nullopt, "2025-01-31", {0, 0, open}},
      {0, 500, std::nullopt, "2025-01-31", {500, 0, partially_paid}},
      {10000, -300, std::nullopt, "2025-01-31", {-300, 10300, open}},
      {10000, 0, "2025-01", "2025-01-31", {0, 10000, overdue}},  // a prefix sorts first
  };
  for (const Case& c : cases) {
    EXPECT_EQ(payment_position(c.total, c.paid, c.due_on, c.today), c.expected)
        << c.total << " " << c.paid << " " << c.due_on.value_or("-") << " " << c.today;
  }
}

TEST(PaymentState, EnrichesEveryInvoiceInListOrder) {
  std::vector<InvoiceRecord> invoices(3);
  invoices[0].id = 9;
  invoices[0].total_cents = 10000;
  invoices[1].id = 7;
  invoices[1].total_cents = 500;
  invoices[2].id = 3;
  invoices[2].total_cents = 100;
  // The sums are keyed by invoice id, not by place in the list. Invoice 7 has no entry and counts
  // as 0 paid.
  const std::vector<std::pair<std::int64_t, std::int64_t>> totals = {{3, 100}, {9, 4000}};
  const auto entries = with_payments(invoices, totals, "2025-01-31");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].invoice.id, 9);
  EXPECT_EQ(entries[0].position, (PaymentPosition{4000, 6000, PaymentState::partially_paid}));
  EXPECT_EQ(entries[1].position, (PaymentPosition{0, 500, PaymentState::open}));
  EXPECT_EQ(entries[2].position, (PaymentPosition{100, 0, PaymentState::paid}));

  const Json json = invoice_with_payments_json(entries[0]);
  std::vector<std::string> keys;
  for (const auto& [key, value] : json.items()) {
    keys.push_back(key);
  }
  // Has to stop the test on failure, because keys.begin() + 28 below needs at least 28 keys.
  ASSERT_EQ(keys.size(), 31u);
  EXPECT_EQ(keys[0], "id");
  EXPECT_EQ(keys[27], "customerElectronicAddressScheme");
  EXPECT_EQ((std::vector<std::string>(keys.begin() + 28, keys.end())),
            (std::vector<std::string>{"paidCents", "remainingCents", "paymentState"}));
  EXPECT_EQ(json["paymentState"], "partially_paid");
}

TEST(PaymentMatch, ARepeatMustAskForTheStoredPaymentExactly) {
  InvoicePaymentRecord stored;
  stored.id = 5;
  stored.invoice_id = 1;
  stored.paid_on = "2024-05-02";
  stored.amount_cents = 4000;
  stored.method = "bank_transfer";
  const NewInvoicePayment same{1, "2024-05-02", 4000, "bank_transfer", std::nullopt};
  const auto matched = match_existing_payment(stored, same, "op");
  ASSERT_TRUE(matched);
  EXPECT_TRUE(matched->reused);
  EXPECT_EQ(matched->payment, stored);

  // Six copies that each differ from the stored payment in one field. Nothing is normalised: an
  // empty note is not a missing one, and a trailing space or a capital letter is a change.
  std::vector<NewInvoicePayment> changed(6, same);
  changed[0].amount_cents = 5000;
  changed[1].method = "cash";
  changed[2].note = "";
  changed[3].invoice_id = 2;
  changed[4].paid_on = "2024-05-02 ";
  changed[5].method = "Bank_transfer";
  for (const NewInvoicePayment& other : changed) {
    const auto refused = match_existing_payment(stored, other, "op");
    ASSERT_FALSE(refused);
    const commands::CommandError failure = to_failure(refused.error());
    EXPECT_EQ(failure.code, "intent_mismatch");
    // The text quotes the stored amount and date, so it says 4000 even for the request over 5000.
    EXPECT_EQ(failure.message,
              "Zu diesem Vorgang ist bereits eine Zahlung über 4000 Cent vom 2024-05-02 gebucht. "
              "Geänderte Werte sind eine Korrektur — bitte die vorhandene Zahlung entfernen und "
              "neu buchen.");
  }

  stored.note = "";
  NewInvoicePayment empty_note = same;
  empty_note.note = "";
  EXPECT_TRUE(match_existing_payment(stored, empty_note, "op"));
  EXPECT_FALSE(match_existing_payment(stored, same, "op"));
}

}  // namespace
}  // namespace mirevast::invoicing
