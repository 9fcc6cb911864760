// The local subscription commands through the dispatcher on a live database, nobody signed in:
// the stored record, the monthly sum with its refusals, ids of no row of the account, argument
// refusals before the gate, and the shipped build's gate with its audit rows.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "domains/shopify/subscription_input_args.hpp"
#include "support/live_commands_test.hpp"

namespace mirevast::shopify {
namespace {

// Calls the subscription commands by name and compares their JSON answers, counting rows in the
// database where the answer alone would not show what was written. Rows arrive in two ways:
// create() goes through the command and its checks, while seeded rows are written with SQL past
// them, so the sum can meet values that a create refuses. The mode starts as development, where
// local writes pass; two tests switch it to production_cloud to reach the gate.
class SubscriptionCommandsTest : public testing::LiveCommandsTest {
 protected:
  SubscriptionCommandsTest() : LiveCommandsTest(runtime::RuntimeMode::development) {}

  Json create(Json extra = Json::object()) {
    const Json created = call("create_subscription", new_subscription(std::move(extra)));
    // An ASSERT cannot be used in a function that returns a value, so a refused create is recorded
    // here with its answer and the test runs on.
    EXPECT_TRUE(created.contains("id")) << created.dump();
    return created;
  }
};

TEST_F(SubscriptionCommandsTest, ACreateAnswersTheStoredRecordInItsTwelveKeys) {
  const Json created = create();
  std::vector<std::string> keys;
  for (const auto& [key, value] : created.items()) {
    keys.push_back(key);
  }
  // The comparison includes the order, so the record must keep its keys as written: sorted keys
  // would put "amountCents" first.
  EXPECT_EQ(keys, (std::vector<std::string>{"id", "organizationId", "customerName", "customerEmail",
                                            "planName", "amountCents", "currency", "interval",
                                            "status", "source", "startedAt", "createdAt"}));
  EXPECT_EQ(created["organizationId"], 1);
  EXPECT_EQ(created["customerEmail"], nullptr);
  EXPECT_EQ(created["status"], "active");
  EXPECT_EQ(created["source"], "manual");
  EXPECT_EQ(count("SELECT count(*) FROM subscriptions WHERE scope = 'local'"), 1);
  EXPECT_EQ(call("list_subscriptions"), Json::array({created}));
}

// A row stored before the values were bounded, as the sum still meets it.
void seed_row(testing::LiveDatabase& live, std::int64_t amount_cents, std::string_view interval,
              std::string_view currency = "EUR") {
  // Organisation 1, scope 'local' and status 'active' place the row among those the sum looks at;
  // only amount, interval and currency vary.
  live.exec(
      "INSERT INTO subscriptions (organization_id, scope, customer_name, plan_name, "
      "amount_cents, currency, interval, status, started_at) VALUES (1, 'local', 'Alt', "
      "'Basis', " +
      std::to_string(amount_cents) + ", '" + std::string(currency) + "', '" +
      std::string(interval) + "', 'active', '2025-01-01')");
}

TEST_F(SubscriptionCommandsTest, TheMonthlySumCountsActiveMonthlyAndYearlyRows) {
  // Without rows the sum is 0, not null.
  EXPECT_EQ(call("monthly_recurring_revenue"), 0);
  create();
  // A yearly amount counts for a twelfth: 12000 / 12 = 1000, and with the monthly 4900 that makes
  // 5900.
  create({{"interval", "yearly"}, {"amountCents", 12000}});
  EXPECT_EQ(call("monthly_recurring_revenue"), 5900);

  // -1000 / 12 is -83.33 and is cut towards zero, so the row takes off 83 and not 84. The second
  // row adds nothing, because "Monthly" is not the same as "monthly".
  seed_row(live, -1000, "yearly");
  seed_row(live, 4900, "Monthly");
  EXPECT_EQ(call("monthly_recurring_revenue"), 5900 - 83);

  // Seeding returns no id, so the row is found in the list by its amount, which no other row has.
  Json negative;
  for (const Json& row : call("list_subscriptions")) {
    negative = row["amountCents"] == -1000 ? row : negative;
  }
  ASSERT_TRUE(negative.contains("id"));
  EXPECT_EQ(
      call("set_subscription_status", {{"subscriptionId", negative["id"]}, {"status", "paused"}}),
      Json(nullptr));
  // Pausing takes the -83 out of the sum again, but the row stays in the list with the other
  // three.
  EXPECT_EQ(call("monthly_recurring_revenue"), 5900);
  EXPECT_EQ(call("list_subscriptions").size(), 4u);
}

// The form offers more than the sum understands: those are kept as sent and add nothing.
TEST_F(SubscriptionCommandsTest, AnyIntervalIsStoredAndOnlyMonthlyAndYearlyAreSummed) {
  create();
  for (const char* interval : {"weekly", "one_time", "Monthly", "", "alle 2 Wochen"}) {
    EXPECT_EQ(create({{"interval", interval}})["interval"], interval);
  }
  EXPECT_EQ(call("list_subscriptions").size(), 6u);
  // Only the first create, with the default "monthly", counts; the five others are stored and
  // skipped.
  EXPECT_EQ(call("monthly_recurring_revenue"), 4900);
}

TEST_F(SubscriptionCommandsTest, ASumThatWouldWrapOrMixCurrenciesIsRefused) {
  // Each amount is 2^62 and fits in a signed 64-bit integer, but together they make 2^63, one more
  // than its maximum.
  seed_row(live, 4611686018427387904, "monthly");
  seed_row(live, 4611686018427387904, "monthly");
  EXPECT_EQ(call("monthly_recurring_revenue"),
            testing::message_of("Die Summe der Abobeträge ist zu groß."));

  // The two huge rows must go first, or the next refusal could still be the one about the size of
  // the sum.
  live.exec("DELETE FROM subscriptions");
  create();
  create({{"currency", "USD"}});
  EXPECT_EQ(call("monthly_recurring_revenue"),
            testing::message_of("Die Abos laufen in verschiedenen Währungen; eine gemeinsame "
                                "Monatssumme gibt es dafür nicht."));
}

// Each value out of bounds is refused before anything is written, so no later monthly sum
// meets it.
TEST_F(SubscriptionCommandsTest, ValuesOutOfBoundsAreRefusedBeforeAnythingIsWritten) {
  const std::string start_text =
      "ist kein gültiges Startdatum. Erwartet wird ein echter Tag im Format JJJJ-MM-TT.";
  const std::string email_text =
      "Die E-Mail-Adresse muss genau eine Adresse mit höchstens 254 Zeichen sein.";
  const std::string text_text =
      "Kundenname, Tarif, Abrechnungszeitraum und Status dürfen höchstens 200 Zeichen lang sein "
      "und keine Steuerzeichen oder Zeilenumbrüche enthalten.";
  // The amount is sent in cents while the message names whole units, so the upper bound is
  // 10,000,000,000,000 cents. The 201 characters are one past the limit of 200. An empty e-mail
  // address is refused, unlike one left out, which is stored as null. U+2028 is a line separator
  // and is refused in an address just as CR and LF are in a name.
  const std::pair<Json, std::string> cases[] = {
      {{{"amountCents", 9'223'372'036'854'775'807LL}},
       "Der Abobetrag muss zwischen 0 und 100.000.000.000,00 liegen."},
      {{{"amountCents", -1}}, "Der Abobetrag muss zwischen 0 und 100.000.000.000,00 liegen."},
      {{{"interval", std::string(201, 'w')}}, text_text},
      {{{"interval", "weekly\u001b[2J"}}, text_text},
      {{{"currency", "eur€"}}, "„eur€“ ist kein gültiger Währungscode (ISO 4217)."},
      {{{"startedAt", "2026-02-30"}}, "„2026-02-30“ " + start_text},
      {{{"startedAt", "0000-01-01"}}, "„0000-01-01“ " + start_text},
      {{{"customerEmail", "a@b.de, c@d.de"}}, email_text},
      {{{"customerEmail", "a@b.de\u2028Bcc: c@d.de"}}, email_text},
      {{{"customerEmail", ""}}, email_text},
      {{{"planName", std::string(1'000'000, 'p')}}, text_text},
      {{{"customerName", "A\r\nB"}}, text_text},
  };
  for (const auto& [values, message] : cases) {
    EXPECT_EQ(call("create_subscription", new_subscription(values)), testing::message_of(message))
        << values.dump().substr(0, 60);
  }
  EXPECT_EQ(count("SELECT count(*) FROM subscriptions"), 0);
  // Zero is the allowed lower bound, and one address may carry a display name. The row also gives
  // the status call below an existing id, so its refusal comes from the text alone.
  const Json created = create({{"amountCents", 0}, {"customerEmail", "Kundin <k@b.de>"}});
  EXPECT_EQ(call("set_subscription_status",
                 {{"subscriptionId", created["id"]}, {"status", std::string(201, 's')}}),
            testing::message_of(text_text));
}

TEST_F(SubscriptionCommandsTest, AnIdOfNoRowOfTheAccountChangesNothing) {
  live.exec(R"sql(
    INSERT INTO subscriptions (id, organization_id, scope, customer_name, plan_name,
                               amount_cents, currency, interval, status, started_at)
      VALUES (50, 1, 'cloud:o9', 'Fremd', 'Basis', 100, 'EUR', 'monthly', 'active',
              '2025-01-01'),
             (51, 1, 'unattributed', 'Alt', 'Basis', 100, 'EUR', 'monthly', 'active',
              '2025-01-01');
  )sql");
  const Json not_found = testing::message_of("Dieses Abo gibt es in diesem Konto nicht.");
  // 999 does not exist, while 50 and 51 belong to the same organisation under other scopes. All
  // three get the same answer, so the scope has to be part of the lookup and not just the id.
  for (const std::int64_t id : {999, 50, 51}) {
    EXPECT_EQ(call("set_subscription_status", {{"subscriptionId", id}, {"status", "paused"}}),
              not_found)
        << id;
    EXPECT_EQ(call("delete_subscription", {{"subscriptionId", id}}), not_found) << id;
  }
  // Both foreign rows are still there and still active, so neither the pause nor the delete
  // reached them.
  EXPECT_EQ(count("SELECT count(*) FROM subscriptions WHERE status = 'active'"), 2);

  const Json created = create();
  EXPECT_EQ(call("delete_subscription", {{"subscriptionId", created["id"]}}), Json(nullptr));
  EXPECT_EQ(call("list_subscriptions"), Json::array());
}

TEST_F(SubscriptionCommandsTest, ArgumentsThatDoNotReadAreRefusedBeforeAnythingRuns) {
  // In this mode the gate refuses writes and leaves an audit row for each. The empty audit table
  // at the end therefore shows that the arguments were read first.
  state.runtime_mode = runtime::RuntimeMode::production_cloud;
  // The id must be a JSON integer: neither the string "7" nor the floating-point 7.0 is converted.
  const Json bad_calls[] = {
      {{"subscriptionId", "7"}, {"status", "paused"}},
      {{"subscriptionId", 7.0}, {"status", "paused"}},
      {{"status", "paused"}},
  };
  for (const Json& args : bad_calls) {
    EXPECT_TRUE(call("set_subscription_status", args).is_string()) << args.dump();
  }
  EXPECT_EQ(call("set_subscription_status", bad_calls[0]),
            "„subscriptionId“ muss eine ganze Zahl sein.");
  // The amount is just as strict about 4900.0 and "4900". The third input lacks required members
  // such as "planName", and the last has no "input" at all.
  const Json bad_inputs[] = {
      new_subscription({{"amountCents", 4900.0}}),
      new_subscription({{"amountCents", "4900"}}),
      Json{{"input", {{"customerName", "A"}, {"amountCents", 1}}}},
      Json::object(),
  };
  for (const Json& args : bad_inputs) {
    EXPECT_TRUE(call("create_subscription", args).is_string()) << args.dump();
  }
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs"), 0);
}

TEST_F(SubscriptionCommandsTest, TheShippedBuildRefusesEveryWriteAndStillReads) {
  // The row has to be created before the switch, since afterwards a create is refused and the
  // reads at the end would find nothing.
  create();
  state.runtime_mode = runtime::RuntimeMode::production_cloud;
  const Json refusal = testing::message_of(
      "CLOUD_REQUIRED: Diese Version von Mirevast verlangt eine aktive Cloud-Verbindung für "
      "Geschäftsdaten. Lokale Daten sind hier nur ein Lesecache — bitte melde dich an, um zu "
      "schreiben.");
  EXPECT_EQ(call("create_subscription", new_subscription()), refusal);
  EXPECT_EQ(call("set_subscription_status", {{"subscriptionId", 1}, {"status", "paused"}}),
            refusal);
  EXPECT_EQ(call("delete_subscription", {{"subscriptionId", 1}}), refusal);
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs WHERE action = 'local_business_write_blocked' "
                  "AND entity_type = 'commerce' AND risk_level = 'high' AND result = 'denied'"),
            3);
  // The total equals the three denied writes, so the create made in development mode left no audit
  // row.
  EXPECT_EQ(count("SELECT count(*) FROM audit_logs"), 3);
  EXPECT_EQ(call("list_subscriptions").size(), 1u);
  EXPECT_EQ(call("monthly_recurring_revenue"), 4900);
}

}  // namespace
}  // namespace mirevast::shopify
