// find_write_result through the dispatcher, signed in to organisation o1 at the loopback hosted
// backend that holds payouts, invoices and payments of o1 and o2.

#include <gtest/gtest.h>

#include "domains/account/hosted_account_fixture.hpp"
#include "support/hosted/money_tables.hpp"

namespace mirevast::write_intents {
namespace {

class FindWriteResultTest : public account::HostedAccountTest {
 protected:
  // A skip in the base SetUp returns only from that function, so it has to be checked here before
  // the backend is used. The tables must exist before the rows are inserted.
  void SetUp() override {
    HostedAccountTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    testing::create_money_tables(backend);
    // Each table gets one row for o1 and one for o2, so a lookup that ignores the organisation
    // would find the wrong one. The payments name no organisation themselves and belong to one
    // only through their invoice.
    backend.execute(R"sql(
      INSERT INTO payouts (id, organization_id, occurred_on, amount_cents, agent_operation_id)
        VALUES ('po-1', 'o1', '2026-01-02', 100, 'a&b'), ('po-2', 'o2', '2026-01-02', 100, 'x');
      INSERT INTO commerce_invoices (id, organization_id, invoice_number, issued_on,
                                     customer_name, agent_operation_id)
        VALUES ('in-1', 'o1', 'R-1', '2026-01-02', 'Kundin', 'inv'),
               ('in-2', 'o2', 'R-2', '2026-01-02', 'Kunde', 'inv-2');
      INSERT INTO commerce_invoice_payments (id, invoice_id, paid_on, amount_cents,
                                             agent_operation_id)
        VALUES ('pay-1', 'in-1', '2026-01-03', 50, 'pay'),
               ('pay-2', 'in-2', '2026-01-03', 50, 'pay-2');
    )sql");
    sign_in(account::kOlga);
  }

  // Returns the command's answer as JSON: an object with the id, null when nothing was found, or
  // an error object with a message.
  Json find(std::string_view kind, std::string_view id) {
    return commands.call("find_write_result", {{"kind", kind}, {"id", id}});
  }
  // Leaves out the membership lookups, so the tests count only requests to other paths. The filter
  // compares the path without its query, while the full target is kept so that the query can be
  // checked.
  std::vector<std::string> table_requests() {
    std::vector<std::string> targets;
    for (const auto& request : backend.requests()) {
      if (request.path() != "/rest/v1/organization_members") {
        targets.push_back(request.target);
      }
    }
    return targets;
  }
};

TEST_F(FindWriteResultTest, AsksForTheOperationIdWithinTheOrganisation) {
  // Drops the requests made up to here, so that the count below covers this one call.
  backend.clear_requests();
  EXPECT_EQ(find("payout", "a&b").dump(), R"({"id":"po-1"})");
  ASSERT_EQ(table_requests().size(), 1u);
  // The ampersand in the id must arrive as %26; unescaped, it would end the filter after "a" and
  // start another parameter.
  EXPECT_EQ(table_requests()[0],
            "/rest/v1/payouts?select=id,occurred_on,amount_cents,currency,source,"
            "customer_reference,description,status,invoice_id,created_at&organization_id=eq.o1&"
            "agent_operation_id=eq.a%26b&limit=1");

  struct Case {
    std::string_view kind;
    std::string_view id;
    Json answer;
  };
  for (const Case& c :
       {Case{"invoice", "inv", Json{{"id", "in-1"}}},
        Case{"invoice_payment", "pay", Json{{"id", "pay-1"}}},
        Case{"payout", "x", nullptr},  // another organisation's payout
        Case{"invoice", "inv-2", nullptr},
        // A payment on another organisation's invoice is not this account's.
        Case{"invoice_payment", "pay-2", nullptr}, Case{"payout", "nothing", nullptr}}) {
    EXPECT_EQ(find(c.kind, c.id), c.answer) << c.kind << " " << c.id;
  }
}

TEST_F(FindWriteResultTest, RefusalsAskNoTable) {
  // This attempt belongs to the on-device scope, while the session is signed in to the hosted
  // account.
  live.exec(
      "INSERT INTO write_intents (id, scope, kind, target, arguments) VALUES "
      "('offline', 'local', 'payout', '', '{}')");
  backend.clear_requests();
  // The kind is matched with its exact case, so "Payout" is unknown although "payout" exists.
  EXPECT_EQ(find("Payout", "a&b")["message"], "Unbekannte Schreibart: Payout");
  const Json foreign = find("payout", "offline");
  EXPECT_EQ(foreign["code"], "write_refused");
  EXPECT_EQ(foreign["message"],
            "Dieser Vorgang wurde für ein anderes Konto begonnen. Bitte zu diesem Konto wechseln "
            "oder den Vorgang dort klären.");
  // Both refusals are decided before a table is asked. Membership lookups are not counted here and
  // may still have happened.
  EXPECT_TRUE(table_requests().empty());
}

TEST_F(FindWriteResultTest, AnUnreachableBackendIsNeverNothingFound) {
  EXPECT_EQ(find("payout", "a&b").dump(), R"({"id":"po-1"})");  // the organisation is known now
  point_settings_at("http://127.0.0.1:1");
  const Json down = find("payout", "a&b");
  // Null would say that nothing was written, which an unreachable backend cannot tell; the answer
  // has to be an error object.
  ASSERT_TRUE(down.is_object());
  EXPECT_EQ(down["message"], "Cloud nicht erreichbar. Bitte versuche es später erneut.");
  // The code write_refused marks a refusal, so a failed connection must not carry one.
  EXPECT_FALSE(down.contains("code"));
}

}  // namespace
}  // namespace mirevast::write_intents
