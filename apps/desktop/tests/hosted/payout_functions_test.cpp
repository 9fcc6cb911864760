// The loopback backend's payout functions: each acts only on the payouts of the organisation
// named in the call, and only for its members; an operation id is unique per organisation.

#include <gtest/gtest.h>

#include <string>

#include "hosted/hosted_fixture.hpp"
#include "support/hosted/payout_functions.hpp"

namespace mirevast::testing {
namespace {

// Sends payout calls as kAlice for org-a and as kBob for org-b, and checks what they answer and
// what is left in the table. The constructor registers the payout functions on the fixture's
// backend before a test calls them. The test creates one payout per organisation, runs a table of
// calls that are refused up to the last one, and then reads the database directly.
class PayoutFunctionsTest : public HostedFixture {
 protected:
  PayoutFunctionsTest() { serve_payout_functions(backend); }

  httplib::Result create(const std::string& email, const std::string& organization,
                         std::int64_t cents, const std::string& operation) {
    const Json body = {{"org_id", organization},           {"p_occurred_on", "2025-06-02"},
                       {"p_amount_cents", cents},          {"p_currency", "EUR"},
                       {"p_customer_reference", nullptr},  {"p_description", "Juni"},
                       {"p_agent_operation_id", operation}};
    return send_as(email, "POST", "/rest/v1/rpc/create_payout", body.dump());
  }
};

TEST_F(PayoutFunctionsTest, WritesStayInsideTheCallersOrganisation) {
  const auto first = create(kAlice, "org-a", 4500, "op-1");
  ASSERT_TRUE(first);
  ASSERT_EQ(first->status, 200) << first->body;
  const Json payout = body_of(first);
  // A repeated operation id answers the payout already there: the same id comes back although 9999
  // cents were sent.
  EXPECT_EQ(body_of(create(kAlice, "org-a", 9999, "op-1"))["id"], payout["id"]);
  // op-1 is free in org-b, so this is a payout of its own; with ids shared across organisations
  // the 4500 cents would come back.
  EXPECT_EQ(body_of(create(kBob, "org-b", 100, "op-1"))["amount_cents"], 100);

  struct Case {
    std::string email;
    std::string function;
    Json body;
    int status;
  };
  const Json id = payout["id"];
  // A caller outside org_id gets 403; a member whose organisation does not hold the payout gets
  // 404, the same as for an id that does not exist. The order matters: the last case deletes the
  // payout that earlier cases name, and its 204 also shows that their calls left it in place.
  const Case cases[] = {
      {kBob,
       "create_payout",
       {{"org_id", "org-a"},
        {"p_occurred_on", "2025-06-02"},
        {"p_amount_cents", 1},
        {"p_currency", "EUR"},
        {"p_customer_reference", nullptr},
        {"p_description", "x"},
        {"p_agent_operation_id", nullptr}},
       403},
      {kAlice,
       "create_payout",
       {{"org_id", "org-a"},
        {"p_occurred_on", "2025-06-02"},
        {"p_amount_cents", 0},
        {"p_currency", "EUR"},
        {"p_customer_reference", nullptr},
        {"p_description", "x"},
        {"p_agent_operation_id", nullptr}},
       400},
      {kBob,
       "update_payout",
       {{"org_id", "org-b"},
        {"p_payout_id", id},
        {"p_occurred_on", "2025-06-02"},
        {"p_amount_cents", 1},
        {"p_description", "x"}},
       404},
      {kBob, "delete_payout", {{"org_id", "org-a"}, {"p_payout_id", id}}, 403},
      {kBob, "delete_payout", {{"org_id", "org-b"}, {"p_payout_id", id}}, 404},
      {kAlice, "delete_payout", {{"org_id", "org-a"}, {"p_payout_id", "p-none"}}, 404},
      {kAlice,
       "link_payout_invoice",
       {{"org_id", "org-a"}, {"p_payout_id", id}, {"p_invoice_id", "i-none"}},
       404},
      {kAlice, "delete_payout", {{"org_id", "org-a"}, {"p_payout_id", id}}, 204},
  };
  for (const Case& c : cases) {
    const auto answer = send_as(c.email, "POST", "/rest/v1/rpc/" + c.function, c.body.dump());
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, c.status) << c.function << " " << c.body.dump() << answer->body;
  }
  // kAlice's payout is gone, the refused creates left no row, and kBob's payout keeps its 100
  // cents.
  EXPECT_EQ(backend.query("SELECT organization_id, amount_cents FROM payouts").dump(),
            R"([{"organization_id":"org-b","amount_cents":100}])");
}

}  // namespace
}  // namespace mirevast::testing
