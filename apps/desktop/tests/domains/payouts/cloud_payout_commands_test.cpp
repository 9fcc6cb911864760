// The cloud payout commands through the dispatcher against the loopback hosted backend, signed
// in to organisation o1: the one function call a write is, the refusals before it, a lost answer
// that may have booked, lists and totals beyond the backend's row limit, and the organisations
// kept apart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domains/payouts/payouts_account_fixture.hpp"

namespace mirevast::payouts {
namespace {

// Adds to the account fixture what these tests share: a create that has to succeed, and two
// neighbouring months to compare. Tests read the commands' answers and, beside them, the backend's
// own rows and requests, since an answer alone does not show what was booked.
class CloudPayoutCommandsTest : public PayoutsAccountTest {
 protected:
  // For creates that are only a step of a test. A refusal is reported here with the answer that
  // caused it, and the answer is still returned, so the test goes on.
  Json create(Json extra = Json::object()) {
    const Json created = call("create_cloud_payout", new_payout(std::move(extra)));
    EXPECT_TRUE(created.contains("id")) << created.dump();
    return created;
  }

  Json june_against_may() {
    return {{"currentFrom", "2025-06-01"},
            {"currentTo", "2025-06-30"},
            {"previousFrom", "2025-05-01"},
            {"previousTo", "2025-05-31"}};
  }
};

// The created payout is compared as a whole and then serves as the expectation for the update and
// the list, so a field that changes on its own shows up in one of the three.
TEST_F(CloudPayoutCommandsTest, ACreateIsOneCallOfTheOrganisationsFunction) {
  const Json created = create();
  EXPECT_EQ(payout_requests(), (std::vector<std::string>{"POST /rest/v1/rpc/create_payout"}));
  // Values that were not given are sent as null, not left out. The body names the organisation and
  // carries neither a source nor a status, which the answer nevertheless holds.
  EXPECT_EQ(backend.requests().back().body,
            R"({"org_id":"o1","p_occurred_on":"2025-06-02","p_amount_cents":4500,)"
            R"("p_currency":"EUR","p_customer_reference":null,"p_description":"Juni",)"
            R"("p_agent_operation_id":null})");
  // The id and the creation time cannot be known beforehand and are taken from the answer itself.
  // The other eight values are fixed.
  Json expected = {{"id", created["id"]},   {"occurredOn", "2025-06-02"},
                   {"amountCents", 4500},   {"currency", "EUR"},
                   {"source", "manual"},    {"customerReference", nullptr},
                   {"description", "Juni"}, {"status", "confirmed"},
                   {"invoiceId", nullptr},  {"createdAt", created["createdAt"]}};
  EXPECT_EQ(created, expected);

  const Json changed = call("update_cloud_payout", new_payout({{"id", created["id"]},
                                                               {"occurredOn", "2025-06-03"},
                                                               {"amountCents", 4600},
                                                               {"description", "korrigiert"}}));
  // Only day, amount and description are replaced in the expectation, so the update must have kept
  // the id, the creation time and everything else.
  expected["occurredOn"] = "2025-06-03";
  expected["amountCents"] = 4600;
  expected["description"] = "korrigiert";
  EXPECT_EQ(changed, expected);
  EXPECT_EQ(call("list_cloud_payouts"), Json::array({expected}));
  EXPECT_EQ(hosted_payouts("o1"), 1);
}

TEST_F(CloudPayoutCommandsTest, RefusalsBeforeTheCallSendNothing) {
  // A refused create carries the code write_refused, which tells the caller that nothing was
  // booked. A refused update has the same message without a code, as the next comparison shows.
  const Json refused_amount = {{"message", "Der Betrag muss größer als null sein."},
                               {"code", "write_refused"}};
  EXPECT_EQ(call("create_cloud_payout", new_payout({{"amountCents", 0}})), refused_amount);
  EXPECT_EQ(call("update_cloud_payout", new_payout({{"id", "p-1"}, {"amountCents", -5}})),
            (Json{{"message", refused_amount["message"]}}));
  // One value out of bounds at a time: the largest 64-bit amount, a day that February does not
  // have, a currency with a sign in it, and a description of more than a million characters.
  for (const Json& values :
       {Json{{"amountCents", 9'223'372'036'854'775'807LL}}, Json{{"occurredOn", "2026-02-30"}},
        Json{{"currency", "eur€"}}, Json{{"description", std::string(1'000'001, 'x')}}}) {
    // The failure text is cut to 60 characters, since one of the cases is over a million long.
    EXPECT_EQ(call("create_cloud_payout", new_payout(values))["code"], "write_refused")
        << values.dump().substr(0, 60);
  }
  EXPECT_EQ(call("update_cloud_payout", new_payout({{"id", "p-1"}, {"occurredOn", "0000-01-01"}})),
            (Json{{"message",
                   "„0000-01-01“ ist kein gültiges Datum. Erwartet wird ein echter Tag "
                   "im Format JJJJ-MM-TT."}}));
  // The last of the four days is the wrong one, so a check of the first day alone would let the
  // comparison through.
  Json not_a_day = june_against_may();
  not_a_day["previousTo"] = "2026-02-30";
  EXPECT_EQ(call("cloud_payout_period_analytics", not_a_day),
            (Json{{"message",
                   "„2026-02-30“ ist kein gültiges Datum. Erwartet wird ein echter Tag "
                   "im Format JJJJ-MM-TT."}}));
  EXPECT_EQ(payout_requests(), std::vector<std::string>{});

  // Taking the session out of the keyring signs the user out. The log is cleared afterwards, so
  // the count of zero below covers every request to the backend, not just those for payouts.
  ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry));
  backend.clear_requests();
  const Json signed_out = call("create_cloud_payout", new_payout());
  EXPECT_EQ(signed_out["code"], "write_refused") << signed_out.dump();
  EXPECT_EQ(call("update_cloud_payout", new_payout({{"id", "p-1"}})),
            (Json{{"message", "Bitte melde dich an, um Mirevast zu nutzen."}}));
  // Signed out, reads answer null where writes refuse. Null is different from the empty list of an
  // account without payouts.
  EXPECT_EQ(call("list_cloud_payouts"), Json(nullptr));
  EXPECT_EQ(call("cloud_payout_period_analytics", june_against_may()), Json(nullptr));
  EXPECT_EQ(backend.requests().size(), 0u);
  EXPECT_EQ(hosted_payouts("o1"), 0);
}

TEST_F(CloudPayoutCommandsTest, ALostAnswerMayHaveBookedAndItsRetryBooksOnce) {
  // The backend carries the call out and cuts the connection before answering, once. The client
  // cannot tell this from a call that never arrived, so it must not claim that nothing was booked.
  backend.add_fault({.method = "POST",
                     .path_prefix = "/rest/v1/rpc/create_payout",
                     .action = testing::FaultAction::serve_then_cut,
                     .times = 1});
  const Json lost = call("create_cloud_payout", new_payout({{"agentOperationId", "op-1"}}));
  EXPECT_EQ(lost["code"], "unconfirmed_write") << lost.dump();
  EXPECT_TRUE(lost["message"].get<std::string>().starts_with("Cloud nicht erreichbar"))
      << lost.dump();
  EXPECT_EQ(hosted_payouts("o1"), 1);

  // The operation id lets the backend recognise the repeat: it answers with the payout already
  // booked, and the count stays at one.
  const Json retried = create({{"agentOperationId", "op-1"}});
  EXPECT_EQ(hosted_payouts("o1"), 1);
  EXPECT_EQ(call("list_cloud_payouts")[0]["id"], retried["id"]);

  // Failing to find the organisation is before any write: nothing can have been booked. A new
  // session's organisation is not known yet.
  sign_in(account::kOlga);
  // A single 503 hits the lookup of the organisation, which comes before the booking call.
  backend.add_fault({.method = "GET",
                     .path_prefix = "/rest/v1/organization_members",
                     .status = 503,
                     .body = "busy",
                     .times = 1});
  const Json unreached = call("create_cloud_payout", new_payout());
  EXPECT_TRUE(unreached.contains("message")) << unreached.dump();
  // The code unconfirmed_write is reserved for a write that may have happened. Here it would send
  // the user looking for a booking that cannot exist.
  EXPECT_NE(unreached.value("code", ""), "unconfirmed_write") << unreached.dump();
  EXPECT_EQ(hosted_payouts("o1"), 1);
}

TEST_F(CloudPayoutCommandsTest, ListsAndTotalsReadPastTheBackendsRowLimit) {
  // The payouts sit on the first and last days of both months, with one just outside. May gives
  // 1000 + 2000 = 3000 and June 1000 + 1000 + 2000 = 4000. The 9 cents of 1 July would show up in
  // the total if the end of the range were off by a day.
  for (const auto& [day, cents] : std::vector<std::pair<std::string, int>>{{"2025-05-01", 1000},
                                                                           {"2025-05-31", 2000},
                                                                           {"2025-06-01", 1000},
                                                                           {"2025-06-15", 1000},
                                                                           {"2025-06-30", 2000},
                                                                           {"2025-07-01", 9}}) {
    create({{"occurredOn", day}, {"amountCents", cents}});
  }
  // Two rows a read is fewer than the three payouts of June, so a total taken from one unpaged
  // read would come out short.
  backend.set_max_rows(2);
  // The change is 4000 - 3000 = 1000, which is a third of the earlier total, about 33.3 percent.
  const Json compared{{"currentTotalCents", 4000},
                      {"previousTotalCents", 3000},
                      {"absoluteChangeCents", 1000},
                      {"percentageChange", 1000.0 / 3000.0 * 100.0}};
  // The backend adds each period up: one request each, the current period first.
  backend.clear_requests();
  EXPECT_EQ(call("cloud_payout_period_analytics", june_against_may()), compared);
  const auto sums = payout_requests();
  ASSERT_EQ(sums.size(), 2u);
  // The filter names the organisation and both ends of the period, with gte and lte so that both
  // days are included.
  EXPECT_NE(sums[0].find("select=amount_cents.sum()&organization_id=eq.o1&occurred_on=gte."
                         "2025-06-01&occurred_on=lte.2025-06-30"),
            std::string::npos)
      << sums[0];
  // One that does not add up in reads has the periods' payouts read, page by page.
  backend.set_sums_allowed(false);
  EXPECT_EQ(call("cloud_payout_period_analytics", june_against_may()), compared);

  const Json listed = call("list_cloud_payouts");
  // All six arrive although one read yields two at most, newest day first.
  ASSERT_EQ(listed.size(), 6u);
  EXPECT_EQ(listed[0]["occurredOn"], "2025-07-01");
  EXPECT_EQ(listed[5]["occurredOn"], "2025-05-01");
  // A page is one request, and says how many there are in all.
  backend.clear_requests();
  // Offset 4 with limit 2 is the end of the six. The total counts all payouts and not the page,
  // and it comes with the same request.
  const Json page = call("list_cloud_payouts", {{"limit", 2}, {"offset", 4}});
  EXPECT_EQ(page["total"], 6) << page;
  EXPECT_EQ(page["items"], Json::array({listed[4], listed[5]}));
  EXPECT_EQ(payout_requests().size(), 1u);
  // An offset beyond the end is an empty page, not a refusal.
  EXPECT_EQ(call("list_cloud_payouts", {{"limit", 2}, {"offset", 9}})["items"], Json::array());
}

TEST_F(CloudPayoutCommandsTest, ADeletionAsksFirstAndReachesOnlyTheOrganisationsPayout) {
  const Json payout = create();
  backend.clear_requests();
  // Without confirmation nothing leaves the machine, not even a lookup. The text names the action
  // delete_payout, not the cloud command that was called.
  EXPECT_EQ(call("delete_cloud_payout", {{"id", payout["id"]}, {"confirm", false}}),
            (Json{{"message",
                   "„delete_payout“ erfordert eine ausdrückliche Bestätigung (Risikostufe: "
                   "high)."}}));
  EXPECT_TRUE(backend.requests().empty());

  // Otto is signed in to the other organisation and confirms the deletion, so what stops it is
  // that the payout is not his organisation's.
  sign_in(account::kOtto);
  const Json foreign = call("delete_cloud_payout", {{"id", payout["id"]}, {"confirm", true}});
  EXPECT_TRUE(
      foreign["message"].get<std::string>().starts_with("Unerwartete Antwort vom Cloud-Dienst"))
      << foreign.dump();
  EXPECT_EQ(hosted_payouts("o1"), 1);

  sign_in(account::kOlga);
  EXPECT_EQ(call("delete_cloud_payout", {{"id", payout["id"]}, {"confirm", true}}), Json(nullptr));
  EXPECT_EQ(hosted_payouts("o1"), 0);
  const auto requests = payout_requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.back(), "POST /rest/v1/rpc/delete_payout");
}

TEST_F(CloudPayoutCommandsTest, AnotherOrganisationNeitherSeesNorChangesThePayouts) {
  const Json payout = create({{"agentOperationId", "op-1"}});
  sign_in(account::kOtto);
  // An empty list and a total of zero are the answers of an organisation without payouts. Nothing
  // hints that another one has some.
  EXPECT_EQ(call("list_cloud_payouts"), Json::array());
  EXPECT_EQ(call("cloud_payout_period_analytics", june_against_may())["currentTotalCents"], 0);
  const Json changed =
      call("update_cloud_payout", new_payout({{"id", payout["id"]}, {"amountCents", 1}}));
  EXPECT_TRUE(changed.contains("message")) << changed.dump();
  EXPECT_FALSE(changed.contains("id")) << changed.dump();

  // The same operation id is o2's own operation.
  const Json theirs = create({{"agentOperationId", "op-1"}});
  EXPECT_NE(theirs["id"], payout["id"]);
  EXPECT_EQ(hosted_payouts("o1"), 1);
  EXPECT_EQ(hosted_payouts("o2"), 1);
  // Read from the backend's table, because the session now belongs to o2 and its commands cannot
  // see this row. The amount is still 4500, so the attempt to set it to 1 changed nothing.
  EXPECT_EQ(backend.query("SELECT amount_cents FROM payouts WHERE id = ?",
                          {payout["id"]})[0]["amount_cents"],
            4500);
}

}  // namespace
}  // namespace mirevast::payouts
