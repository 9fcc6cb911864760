// The local payout commands through the dispatcher, signed in to organisation o1 in the
// development mode (and once in the shipped mode): the stored record, one write per operation
// id, refusals that say nothing was written, the audit trail and the period comparison.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json_list.hpp"
#include "db/table_ownership.hpp"
#include "domains/payouts/payout_analytics.hpp"
#include "domains/payouts/payouts_account_fixture.hpp"
#include "domains/payouts/payouts_store.hpp"

namespace mirevast::payouts {
namespace {

// Adds a runtime mode that permits local writes to the signed-in fixture. Commands go through the
// dispatcher, while rows and audit entries are checked in the live database, so an answer is never
// the only proof of a write.
class PayoutCommandsTest : public PayoutsAccountTest {
 protected:
  // The base class has to set up first, and the mode is changed on the state after that. The tests
  // of the shipped mode change it again halfway.
  void SetUp() override {
    PayoutsAccountTest::SetUp();
    state.runtime_mode = runtime::RuntimeMode::development;
  }

  Json periods() {
    return {{"currentFrom", "2025-06-01"},
            {"currentTo", "2025-06-30"},
            {"previousFrom", "2025-05-01"},
            {"previousTo", "2025-05-31"}};
  }
};

TEST_F(PayoutCommandsTest, ACreateUnderAnOperationIdIsWrittenOnce) {
  const Json created = call(
      "create_payout", new_payout({{"agentOperationId", "op-1"}, {"customerReference", "K-7"}}));
  ASSERT_TRUE(created.contains("id")) << created.dump();
  // Collected in the order in which the record lists them, so the comparison fixes the order of
  // the fields as well as their names.
  std::vector<std::string> keys;
  for (const auto& [key, value] : created.items()) {
    keys.push_back(key);
  }
  EXPECT_EQ(keys,
            (std::vector<std::string>{"id", "organizationId", "occurredOn", "amountCents",
                                      "currency", "source", "customerReference", "description",
                                      "status", "invoiceId", "createdAt", "scope"}));
  // Two marks say whose row this is: the local organisation number, 1, and the scope of the
  // signed-in account. Later tests show that the scope is what keeps accounts apart.
  EXPECT_EQ(created["organizationId"], 1);
  EXPECT_EQ(created["amountCents"], 4500);
  EXPECT_EQ(created["source"], "manual");
  EXPECT_EQ(created["status"], "confirmed");
  EXPECT_EQ(created["customerReference"], "K-7");
  EXPECT_EQ(created["invoiceId"], nullptr);
  EXPECT_EQ(created["scope"], kAccountScope);

  // A repeat answers the first write, whatever it carries now.
  EXPECT_EQ(
      call("create_payout", new_payout({{"agentOperationId", "op-1"}, {"amountCents", 9999}})),
      created);
  // The repeat with 9999 cents added neither a row nor an audit entry, and its amount was ignored:
  // the answer still holds 4500.
  EXPECT_EQ(live.integer("SELECT count(*) FROM payouts"), 1);
  EXPECT_EQ(audits("payout_created"), 1);
}

// The list is written straight from the rows; it must hold what payout_record_json writes over
// them, byte for byte, for every kind of value a payout holds.
TEST_F(PayoutCommandsTest, TheListWritesEachPayoutAsItsJsonFormDoes) {
  ASSERT_TRUE(call("create_payout", new_payout({{"customerReference", "K-7"}})).contains("id"));
  // The later day puts this payout first in the list, so it is at(0) below and the one with the
  // reference is at(1).
  const Json plain = call("create_payout", new_payout({{"occurredOn", "2025-06-03"}}));
  // Quote, backslash, tab, a control character, an emoji and a line break each need their own care
  // in JSON. They are written by SQL because create_payout refuses control characters in a
  // description.
  live.exec(
      "UPDATE payouts SET description = 'Ä \"Zitat\" \\ Tab\t' || char(1) || ' 😀' "
      "|| char(10), invoice_id = 42 WHERE id = " +
      plain["id"].dump());
  auto connection = live.pool().acquire().value();
  const auto records =
      load_payouts(connection.get(), db::kDefaultOrganizationId, kAccountScope).value();
  ASSERT_EQ(records.size(), 2u);

  // Compares the raw texts. Parsed values would be equal even if the two writers escaped a
  // character differently.
  EXPECT_EQ(commands.text("list_payouts"), json_list(records, payout_record_json).dump());
  EXPECT_EQ(call("list_payouts").at(0)["invoiceId"], 42);
  EXPECT_EQ(call("list_payouts").at(1)["customerReference"], "K-7");

  // Text that is not UTF-8 is written with the replacement character, never as it is.
  live.exec("UPDATE payouts SET description = 'Juni ' || x'ff' WHERE id = " + plain["id"].dump());
  EXPECT_EQ(call("list_payouts").at(0)["description"], "Juni \uFFFD");
}

TEST_F(PayoutCommandsTest, AListPageComesWithTheCountOfAll) {
  // The days are out of order and one occurs twice, so neither the order of insertion nor the day
  // alone can explain the order of the list.
  for (const char* day : {"2025-06-01", "2025-06-03", "2025-06-03", "2025-06-02", "2025-06-04"}) {
    ASSERT_TRUE(call("create_payout", new_payout({{"occurredOn", day}})).contains("id"));
  }
  const Json all = call("list_payouts");
  ASSERT_EQ(all.size(), 5u);
  // Newest day first; of one day the later payout first, so that pages meet without a gap.
  EXPECT_GT(all[1]["id"], all[2]["id"]);
  Json pages = Json::array();
  // Pages of two at 0, 2 and 4 hold 2 + 2 + 1 payouts. Put together they must equal the full list,
  // so none is repeated or lost where two pages meet, even between the two payouts of one day.
  for (const int offset : {0, 2, 4}) {
    const Json page = call("list_payouts", {{"limit", 2}, {"offset", offset}});
    EXPECT_EQ(page["total"], 5) << page;
    EXPECT_EQ(page["offset"], offset);
    for (const Json& payout : page["items"]) {
      pages.push_back(payout);
    }
  }
  EXPECT_EQ(pages, all);
  // Beyond the end a page is empty. It is not refused, unlike a negative offset.
  EXPECT_EQ(call("list_payouts", {{"limit", 2}, {"offset", 7}})["items"], Json::array());
  // The limits just outside the range, 0 and 1001, are refused and not moved to the nearest
  // allowed value. A number given as text has a refusal of its own, for the type.
  const struct {
    Json args;
    const char* refusal;
  } refused[] = {
      {{{"limit", 0}}, "„limit“ liegt außerhalb des erlaubten Bereichs."},
      {{{"limit", 1001}}, "„limit“ liegt außerhalb des erlaubten Bereichs."},
      {{{"limit", 5}, {"offset", -1}}, "„offset“ liegt außerhalb des erlaubten Bereichs."},
      {{{"limit", "5"}}, "„limit“ muss eine ganze Zahl sein."},
  };
  for (const auto& c : refused) {
    EXPECT_EQ(call("list_payouts", c.args), Json(c.refusal)) << c.args;
  }
}

TEST_F(PayoutCommandsTest, RefusedWritesLeaveEverythingAsItWas) {
  const Json payout = call("create_payout", new_payout());
  ASSERT_TRUE(payout.contains("id")) << payout.dump();
  // The row has the same local organisation number and another account's scope. A query that
  // filters by organisation alone would therefore find it.
  live.exec(
      "INSERT INTO payouts (organization_id, occurred_on, amount_cents, scope) "
      "VALUES (1, '2025-06-03', 10, 'cloud:o2')");
  const std::int64_t foreign = live.integer("SELECT max(id) FROM payouts");
  const Json not_positive = {{"message", "Der Betrag muss größer als null sein."}};
  // An unknown id and another account's id get the same text, so the answer does not tell whether
  // the row exists.
  const Json missing = {{"message", "Diese Auszahlung gibt es in diesem Konto nicht."}};
  struct Case {
    std::string command;
    Json args;
    Json answer;
  };
  // A refused create carries the code write_refused and a refused update only the message. The
  // second create has an operation id, which does not get it past the check of the amount.
  const std::vector<Case> cases = {
      {"create_payout",
       new_payout({{"amountCents", 0}}),
       {{"message", not_positive["message"]}, {"code", "write_refused"}}},
      {"create_payout",
       new_payout({{"amountCents", -1}, {"agentOperationId", "op-2"}}),
       {{"message", not_positive["message"]}, {"code", "write_refused"}}},
      {"update_payout", new_payout({{"id", payout["id"]}, {"amountCents", 0}}), not_positive},
      {"update_payout", new_payout({{"id", 999}}), missing},
      {"update_payout", new_payout({{"id", foreign}}), missing},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(call(c.command, c.args), c.answer) << c.command << " " << c.args.dump();
  }
  // The two rows are the account's own payout and the foreign one, so no refused create left a row
  // behind.
  EXPECT_EQ(live.integer("SELECT count(*) FROM payouts"), 2);
  EXPECT_EQ(live.integer("SELECT amount_cents FROM payouts WHERE id = " + std::to_string(foreign)),
            10);
  // The whole record is compared, so a partial update of the account's payout would show. Refused
  // updates leave no payout_updated entry either.
  EXPECT_EQ(call("list_payouts"), Json::array({payout}));
  EXPECT_EQ(audits("payout_updated"), 0);
}

TEST_F(PayoutCommandsTest, TheShippedModeRefusesLocalWritesWithAnAuditRow) {
  // Created while local writes are still permitted, so the update below names an existing payout
  // and is refused for the mode alone.
  const Json payout = call("create_payout", new_payout());
  state.runtime_mode = runtime::RuntimeMode::production_cloud;
  const Json created = call("create_payout", new_payout());
  EXPECT_EQ(created["code"], "write_refused");
  EXPECT_TRUE(created["message"].get<std::string>().starts_with("CLOUD_REQUIRED: "));
  EXPECT_EQ(call("update_payout", new_payout({{"id", payout["id"]}}))["message"],
            created["message"]);
  // Two entries, one for the refused create and one for the refused update. A blocked attempt is
  // recorded although it changes no payout.
  EXPECT_EQ(live.integer("SELECT count(*) FROM audit_logs WHERE action = "
                         "'local_business_write_blocked' AND entity_type = 'payout' AND "
                         "risk_level = 'high' AND result = 'denied'"),
            2);
  EXPECT_EQ(live.integer("SELECT count(*) FROM payouts"), 1);
  EXPECT_EQ(call("list_payouts").size(), 1u);  // reading stays allowed
}

TEST_F(PayoutCommandsTest, ADeletionAsksFirstAndRemovesOnlyTheAccountsPayout) {
  const Json payout = call("create_payout", new_payout());
  ASSERT_TRUE(payout.contains("id")) << payout.dump();
  const Json id = payout["id"];
  EXPECT_EQ(call("delete_payout", {{"id", id}, {"confirm", false}}),
            (Json{{"message",
                   "„delete_payout“ erfordert eine ausdrückliche Bestätigung (Risikostufe: "
                   "high)."}}));
  // The unconfirmed attempt is recorded as denied under the scope 'device', while the completed
  // deletion further down is recorded under the account's scope.
  EXPECT_EQ(live.integer("SELECT count(*) FROM audit_logs WHERE action = 'payout_deleted' AND "
                         "risk_level = 'high' AND result = 'denied' AND scope = 'device'"),
            1);
  EXPECT_EQ(live.integer("SELECT count(*) FROM payouts"), 1);

  // Another account's payout under the same local organisation number. It has to survive a
  // confirmed deletion.
  live.exec(
      "INSERT INTO payouts (organization_id, occurred_on, amount_cents, scope) "
      "VALUES (1, '2025-06-03', 10, 'cloud:o2')");
  const std::int64_t foreign = live.integer("SELECT max(id) FROM payouts");
  const Json missing = {{"message", "Diese Auszahlung gibt es in diesem Konto nicht."}};
  EXPECT_EQ(call("delete_payout", {{"id", foreign}, {"confirm", true}}), missing);
  EXPECT_EQ(call("delete_payout", {{"id", id}, {"confirm", true}}), Json(nullptr));
  // A second deletion is answered like an unknown id, not as a success.
  EXPECT_EQ(call("delete_payout", {{"id", id}, {"confirm", true}}), missing);
  // The row that is left is the foreign one.
  EXPECT_EQ(live.integer("SELECT count(*) FROM payouts"), 1);
  // One success for three confirmed calls: the two that found nothing to delete are not recorded
  // as deletions.
  EXPECT_EQ(live.integer("SELECT count(*) FROM audit_logs WHERE action = 'payout_deleted' AND "
                         "result = 'success' AND scope = 'cloud:o1'"),
            1);

  state.runtime_mode = runtime::RuntimeMode::production_cloud;
  // The same id was answered as missing before. Now the mode's refusal comes instead, so the mode
  // is checked before the payout is looked up.
  EXPECT_TRUE(call("delete_payout", {{"id", foreign}, {"confirm", true}})["message"]
                  .get<std::string>()
                  .starts_with("CLOUD_REQUIRED: "));
}

TEST_F(PayoutCommandsTest, AnUpdateChangesThreeValuesAndStandsWithoutItsAudit) {
  const Json payout = call("create_payout", new_payout({{"customerReference", "K-7"}}));
  // Starts as a copy of the created payout and changes three values, so the reference, the
  // creation time and the rest must come back as they were.
  Json expected = payout;
  expected["occurredOn"] = "2025-06-04";
  expected["amountCents"] = 4600;
  expected["description"] = "Juni, korrigiert";
  // Holds the id and the three changeable values only. The reference is not sent, and it must
  // still not be emptied.
  const Json changes = {{"id", payout["id"]},
                        {"occurredOn", "2025-06-04"},
                        {"amountCents", 4600},
                        {"description", "Juni, korrigiert"}};
  EXPECT_EQ(call("update_payout", changes), expected);
  EXPECT_EQ(audits("payout_updated"), 1);

  // The audit trail failing after the commit does not turn a done write into a failure.
  live.exec("DROP TABLE audit_logs");
  const Json later = call("create_payout", new_payout({{"occurredOn", "2025-06-05"}}));
  EXPECT_TRUE(later.contains("id")) << later.dump();
  Json again = changes;
  again["amountCents"] = 4700;
  expected["amountCents"] = 4700;
  // The new amount of 4700 is answered as usual, so the lost audit entry does not show in the
  // result.
  EXPECT_EQ(call("update_payout", again), expected);
  EXPECT_EQ(live.integer("SELECT count(*) FROM payouts"), 2);
}

TEST_F(PayoutCommandsTest, PeriodsCountTheirPayoutsFromBothEnds) {
  // Each period has a payout on its first and on its last day, and the 7 and 9 cents lie one day
  // outside. May gives 1000 + 2000 = 3000 and June 1500 + 2500 = 4000; an end that was left out or
  // overrun would change one of the sums.
  for (const auto& [day, cents] : std::vector<std::pair<std::string, int>>{{"2025-04-30", 7},
                                                                           {"2025-05-01", 1000},
                                                                           {"2025-05-31", 2000},
                                                                           {"2025-06-01", 1500},
                                                                           {"2025-06-30", 2500},
                                                                           {"2025-07-01", 9}}) {
    ASSERT_TRUE(call("create_payout", new_payout({{"occurredOn", day}, {"amountCents", cents}}))
                    .contains("id"));
  }
  // Belongs to another account and lies in the middle of June. If it were counted, the current
  // total would be 104000.
  live.exec(
      "INSERT INTO payouts (organization_id, occurred_on, amount_cents, scope) "
      "VALUES (1, '2025-06-15', 100000, 'cloud:o2')");

  EXPECT_EQ(call("payout_period_analytics", periods()),
            (Json{{"currentTotalCents", 4000},
                  {"previousTotalCents", 3000},
                  {"absoluteChangeCents", 1000},
                  {"percentageChange", 1000.0 / 3000.0 * 100.0}}));
  // The range is answered with the oldest day first, the full list with the newest first.
  const Json june = call("list_payouts_in_range", {{"from", "2025-06-01"}, {"to", "2025-06-30"}});
  ASSERT_EQ(june.size(), 2u);
  EXPECT_EQ(june[0]["occurredOn"], "2025-06-01");
  EXPECT_EQ(call("list_payouts")[0]["occurredOn"], "2025-07-01");

  // No payouts in the earlier period make its total zero. A share of zero does not exist, so the
  // percentage is null, not 0 or 100.
  Json empty_before = periods();
  empty_before["previousFrom"] = "2024-05-01";
  empty_before["previousTo"] = "2024-05-31";
  EXPECT_EQ(call("payout_period_analytics", empty_before)["percentageChange"], nullptr);
}

// What a payout may hold, for the local create and update and the range read alike: each value
// out of bounds is refused before anything is written or read.
TEST_F(PayoutCommandsTest, ValuesOutOfBoundsAreRefusedBeforeAnythingIsWritten) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  const std::string day_text =
      "ist kein gültiges Datum. Erwartet wird ein echter Tag im Format "
      "JJJJ-MM-TT.";
  const std::pair<Json, std::string> cases[] = {
      {{{"amountCents", kMost}},
       "Der Betrag ist zu groß. Es sind höchstens 100.000.000.000,00 möglich."},
      {{{"amountCents", 10'000'000'000'001}},
       "Der Betrag ist zu groß. Es sind höchstens 100.000.000.000,00 möglich."},
      {{{"occurredOn", "2026-02-30"}}, "„2026-02-30“ " + day_text},
      {{{"occurredOn", "0000-01-01"}}, "„0000-01-01“ " + day_text},
      {{{"occurredOn", "99999-01-01"}}, "„99999-01-01“ " + day_text},
      {{{"currency", "eur€"}}, "„eur€“ ist kein gültiger Währungscode (ISO 4217)."},
      {{{"currency", "eur"}}, "„eur“ ist kein gültiger Währungscode (ISO 4217)."},
      {{{"description", std::string(1'000'001, 'x')}},
       "Die Beschreibung ist zu lang. Es sind höchstens 1.000 Zeichen möglich."},
      {{{"description", "Zeile\r\nBcc: x"}},
       "Die Beschreibung darf keine Steuerzeichen oder Zeilenumbrüche enthalten."},
      {{{"customerReference", std::string(201, 'k')}},
       "Die Kundenreferenz ist zu lang. Es sind höchstens 200 Zeichen möglich."},
  };
  for (const auto& [values, message] : cases) {
    // The answer must equal the message with the code write_refused. The failure text is cut,
    // because one description has over a million characters.
    EXPECT_EQ(call("create_payout", new_payout(values)),
              (Json{{"message", message}, {"code", "write_refused"}}))
        << values.dump().substr(0, 80);
  }
  EXPECT_EQ(call("list_payouts"), Json::array());

  // Exactly the largest amount is accepted, so the bound itself is allowed. The payout then serves
  // to try the same checks on an update, which answers without a code.
  const Json created = call("create_payout", new_payout({{"amountCents", 10'000'000'000'000}}));
  ASSERT_TRUE(created.contains("id")) << created;
  EXPECT_EQ(call("update_payout", new_payout({{"id", created["id"]}, {"amountCents", kMost}})),
            (Json{{"message", cases[0].second}}));
  EXPECT_EQ(
      call("update_payout", new_payout({{"id", created["id"]}, {"occurredOn", "2025-13-01"}})),
      (Json{{"message", "„2025-13-01“ " + day_text}}));
  // June has 30 days. The range is refused for this and not shortened to the last real day.
  EXPECT_EQ(call("list_payouts_in_range", {{"from", "2025-06-01"}, {"to", "2025-06-31"}}),
            (Json{{"message", "„2025-06-31“ " + day_text}}));
  // Holds an escape sequence for terminals, a line break and far more text than a message should
  // repeat. The answer drops the control characters and keeps 80 of the remaining ones, "[2J" and
  // 77 letters, followed by an ellipsis.
  const std::string hostile = "\x1b[2J\r\n" + std::string(5'000, 'z');
  EXPECT_EQ(call("list_payouts_in_range", {{"from", hostile}, {"to", "2025-06-30"}}),
            (Json{{"message", "„[2J" + std::string(77, 'z') + "…“ " + day_text}}));
}

// Each of the four days of the analytics must be a real day: a blank, a NUL, a day the calendar
// has not and a 4,000-byte text are refused, shown cleaned and cut, instead of a period that
// holds nothing.
TEST_F(PayoutCommandsTest, AnalyticsRefuseADayThatIsNoDay) {
  const std::string day_text =
      " ist kein gültiges Datum. Erwartet wird ein echter Tag im Format JJJJ-MM-TT.";
  // The second text needs its length of 11 given, since a string built from the literal alone
  // would end at the NUL and be a valid day. It is quoted without the NUL and so looks correct in
  // the message, yet it is refused.
  const std::pair<std::string, std::string> days[] = {
      {"", "„“"},
      {std::string("2025-06-01\0", 11), "„2025-06-01“"},
      {"2026-02-30", "„2026-02-30“"},
      {"\x1b[2J" + std::string(4'000, '9'), "„[2J" + std::string(77, '9') + "…“"},
  };
  // One key at a time gets the bad day while the other three stay valid, which makes sixteen
  // calls. A check that skipped one of the keys would fail under that key's name.
  for (const char* key : {"currentFrom", "currentTo", "previousFrom", "previousTo"}) {
    for (const auto& [day, shown] : days) {
      Json args = periods();
      args[key] = day;
      EXPECT_EQ(call("payout_period_analytics", args), (Json{{"message", shown + day_text}}))
          << key << " " << day.substr(0, 12);
    }
  }
}

// Rows stored before amounts were bounded: a period's total beyond 64 bits is refused in German
// and the draft of an invoice beyond the invoice's bound too, instead of a wrapped figure.
TEST_F(PayoutCommandsTest, TotalsOfRowsStoredBeforeTheBoundNeverWrap) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  for (int i = 0; i < 2; ++i) {
    // Written by SQL, because create_payout refuses such amounts. Each row holds the largest
    // 64-bit value, so adding the second to the first already goes beyond the type.
    live.exec(
        "INSERT INTO payouts (organization_id, occurred_on, amount_cents, currency, scope) "
        "VALUES (1, '2025-06-0" +
        std::to_string(i + 1) + "', " + std::to_string(kMost) + ", 'EUR', '" +
        std::string(kAccountScope) + "')");
  }
  EXPECT_EQ(call("payout_period_analytics", periods()),
            (Json{{"message",
                   "Die Auszahlungen dieses Zeitraums ergeben eine zu große Summe. "
                   "Bitte prüfe die Beträge."}}));
  // Such rows can still be listed, so the user is able to find the amounts that the message asks
  // to check.
  const Json stored = call("list_payouts");
  ASSERT_EQ(stored.size(), 2u);
  // One of these payouts alone is too large for an invoice position. The draft is refused without
  // any addition of rows.
  EXPECT_EQ(call("draft_invoice_from_payout", {{"payoutId", stored[0]["id"]}}),
            (Json{{"message", "Der Betrag einer Position ist zu groß."}}));
}

// Calls the comparison directly, since negative totals cannot come from payouts that the commands
// accept.
TEST(PayoutComparison, ChangesAreSharesOfThePreviousMagnitude) {
  constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
  struct Case {
    std::int64_t current;
    std::int64_t previous;
    std::optional<PayoutPeriodAnalytics> expected;
  };
  // The change is divided by the size of the previous total without its sign: from -200 to -100 is
  // +100, and 100 / 200 gives +50 percent, where a signed division would report a fall. A previous
  // total of zero leaves only the percentage empty. In the last two cases the difference itself
  // does not fit into 64 bits, one above the largest and one below the smallest value, so there is
  // no result at all.
  const Case cases[] = {
      {4000, 3000, PayoutPeriodAnalytics{4000, 3000, 1000, 1000.0 / 3000.0 * 100.0}},
      {0, 0, PayoutPeriodAnalytics{0, 0, 0, std::nullopt}},
      {500, 0, PayoutPeriodAnalytics{500, 0, 500, std::nullopt}},
      {-100, -200, PayoutPeriodAnalytics{-100, -200, 100, 50.0}},
      {1000, 4000, PayoutPeriodAnalytics{1000, 4000, -3000, -75.0}},
      {kMost, -1, std::nullopt},
      {-2, kMost, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compare_totals(c.current, c.previous), c.expected) << c.current << " " << c.previous;
  }
}

}  // namespace
}  // namespace mirevast::payouts
