// The research commands in cloud mode against the loopback backend and the real keyring.

#include <gtest/gtest.h>

#include "support/hosted_functions_profile.hpp"

namespace mirevast::research {
namespace {

using testing::message_of;

constexpr std::string_view kResearch = "/functions/v1/research";

class ResearchCommandsTest : public testing::HostedFunctionsTest {};

TEST_F(ResearchCommandsTest, ASearchGoesToTheResearchFunctionAsTyped) {
  const std::string token = sign_in();
  functions->script("research", 200,
                    R"({"results":[{"url":"u","title":"t","snippet":"s"}],"x":1})");
  // Compared as dumped text, so the order of the keys and the null for the absent publishedDate
  // are part of what the command promises its caller.
  EXPECT_EQ(commands.call("web_search", {{"query", "  Steuer  "}}).dump(),
            R"([{"title":"t","url":"u","publishedDate":null,"snippet":"s"}])");
  // Counting only requests to the function's path keeps the traffic of signing in from disturbing
  // the count.
  const auto sent = requests_to(kResearch);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].method, "POST");
  EXPECT_EQ(sent[0].body, R"({"query":"  Steuer  "})");
  EXPECT_EQ(sent[0].header("apikey"), backend.publishable_key());
  EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + token);
}

TEST_F(ResearchCommandsTest, RefusalsAreTheFunctionsTexts) {
  const std::string token = sign_in();
  // Each status maps to a fixed German sentence, and neither "nope" nor "down" from the reply
  // reaches the user. The 404 has no sentence of its own and falls to the one for unexpected
  // answers.
  const std::tuple<int, const char*, const char*> cases[] = {
      {401, R"({"error":"jwt expired"})", "Bitte melde dich erneut an."},
      {403, R"({"error":"nope"})", "Zugriff verweigert."},
      {503, "down", "Cloud nicht erreichbar. Bitte versuche es später erneut."},
      {404, R"({"code":"NOT_FOUND","message":"Requested function was not found"})",
       "Unerwartete Antwort vom Cloud-Dienst."},
  };
  for (const auto& [status, body, text] : cases) {
    functions->script("research", status, body);
    EXPECT_EQ(commands.call("web_search", {{"query", "x"}}), message_of(text));
  }
  // A 401 from this function asks the user to sign in again but must not end the stored session:
  // after all four refusals the keyring still holds the same token.
  const auto stored = stored_session();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->access_token.view(), token);
}

TEST_F(ResearchCommandsTest, StatusAndTestSignedOut) {
  // The backend counts as configured without anyone signed in, since only the address and key
  // matter here. The connection test reports a plain false where the search gives a message, and
  // neither sends a request to a function.
  EXPECT_EQ(commands.call("research_backend_status"),
            (Json{{"configured", true}, {"via", "cloud"}}));
  EXPECT_EQ(commands.call("test_exa_connection"), Json(false));
  EXPECT_EQ(commands.call("web_search", {{"query", "x"}}),
            message_of("Bitte melde dich an, um Mirevast zu nutzen."));
  EXPECT_TRUE(requests_to("/functions/v1/").empty());
}

TEST_F(ResearchCommandsTest, TheConnectionTestSearchesForTest) {
  sign_in();
  functions->script("research", 200, R"({"results":[]})");
  EXPECT_EQ(commands.call("test_exa_connection"), Json(true));
  // A failing function turns into false, not into an error for the caller. Two requests for two
  // calls show that the 500 isn't retried.
  functions->script("research", 500, "");
  EXPECT_EQ(commands.call("test_exa_connection"), Json(false));
  const auto sent = requests_to(kResearch);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].body, R"({"query":"test"})");
}

}  // namespace
}  // namespace mirevast::research
