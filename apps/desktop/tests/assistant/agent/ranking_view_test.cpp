// The agent's ranking read against the loopback ranking function: the placement's message and
// evidence, and which failure fails the tool.

#include "domains/ranking/ranking_tools.hpp"

#include <gtest/gtest.h>

#include "assistant/agent/tool_frame.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/research_functions.hpp"

namespace mirevast::agent {
namespace {

using ranking::read_ranking_view;

// The rank goes in as raw JSON, without quotes: "3" becomes a number and "null" a JSON null. The
// other figures are fixed, and the tests' expected evidence repeats them.
std::string me_reply(std::string_view rank, bool listed, int level) {
  return R"({"period":"monthly","rank":)" + std::string(rank) +
         R"(,"totalRanked":120,"percentile":2.5,"level":)" + std::to_string(level) +
         R"(,"stageProgress":0.4,"monthlyIncomeCents":9,"alias":"Rita","visibility":"public",)"
         R"("listed":)" +
         (listed ? "true" : "false") + "}";
}

class RankingViewTest : public ::testing::Test {
 protected:
  // The recorded requests are cleared after the sign-in, so a test's list starts with the ones
  // read() sends.
  RankingViewTest() {
    backend.add_user({.email = "rita@example.test", .password = "p"});
    token = backend.session_for("rita@example.test")["access_token"].get<std::string>();
    backend.clear_requests();
  }

  ToolOutcome read() const {
    return read_ranking_view(
        {true, backend.url(), backend.publishable_key(), backend.functions_url()}, token);
  }

  ::mirevast::testing::HostedBackend backend;
  // Declared after the backend because its initialiser uses it; members are built in the order
  // they are declared.
  std::shared_ptr<::mirevast::testing::ResearchFunctions> functions =
      ::mirevast::testing::ResearchFunctions::serve(backend);
  std::string token;
};

TEST_F(RankingViewTest, ThePlacementAndTheBoardsFigures) {
  // Only the placement is scripted here. The summary is answered by the function double itself,
  // which is where the 60 accounts and 5 countries below come from.
  functions->script("mirevast-ranking/me", 200, me_reply("3", true, 4));
  const ToolOutcome outcome = read();
  EXPECT_EQ(outcome.status, OutcomeStatus::ok);
  EXPECT_EQ(outcome.message, "Platz 3 von 120 im Zeitraum monthly. Level 4.");
  // Comparing the dumped text pins the order of the members as well as their values. The reply has
  // no country, which becomes null, and its monthly income does not appear in the evidence.
  EXPECT_EQ(outcome.evidence.dump(),
            R"({"store":"cloud","period":"monthly","rank":3,"total_ranked":120,"percentile":2.5,)"
            R"("level":4,"stage_progress":0.4,"listed":true,"alias":"Rita","country_code":null,)"
            R"("ranked_accounts":60,"countries":5})");
  const auto sent = backend.requests();
  // Exactly two requests in a fixed order: the placement with its period, then the summary.
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].body, R"({"period":"monthly"})");
  EXPECT_EQ(sent[1].path(), "/functions/v1/mirevast-ranking/summary");
}

TEST_F(RankingViewTest, MessagesWithoutARank) {
  functions->script("mirevast-ranking/me", 200, me_reply("null", true, 2));
  EXPECT_EQ(read().message, "Noch keine Platzierung. Level 2.");
  // Same null rank and same level as before; only the listed flag differs, and it alone picks the
  // other message.
  functions->script("mirevast-ranking/me", 200, me_reply("null", false, 2));
  EXPECT_EQ(read().message, "Dieses Konto ist nicht in der Rangliste gelistet.");
}

TEST_F(RankingViewTest, OnlyThePlacementsFailureFailsTheTool) {
  functions->script("mirevast-ranking/me", 200, me_reply("1", true, 1));
  // The summary only adds two figures. When it fails they become null and the outcome stays ok.
  functions->script("mirevast-ranking/summary", 500, "");
  const ToolOutcome partial = read();
  EXPECT_EQ(partial.status, OutcomeStatus::ok);
  EXPECT_TRUE(partial.evidence["ranked_accounts"].is_null());
  EXPECT_TRUE(partial.evidence["countries"].is_null());

  functions->script("mirevast-ranking/me", 401, R"({"error":"jwt"})");
  // Compares the whole outcome, so a refused placement must leave nothing but the plain failure
  // and its message.
  EXPECT_EQ(read(), failed_outcome("Bitte melde dich erneut an."));
}

}  // namespace
}  // namespace mirevast::agent
