// The ranking commands against the loopback backend's ranking function and the real keyring:
// what each sends, how replies are read and written back, and how refusals read.

#include <gtest/gtest.h>

#include "support/hosted_functions_profile.hpp"

namespace mirevast::ranking {
namespace {

using testing::message_of;

// Ranking commands are called by name with JSON arguments, and the tests judge both ends: the
// request that reached the ranking function and the JSON handed back to the caller. A test that
// needs a particular reply scripts it just before the call that should receive it. This path
// prefix picks the ranking requests out of the backend's record, so counts and indexes refer to
// ranking calls alone. Most refusals are compared with the object that message_of builds around a
// German sentence.
constexpr std::string_view kRanking = "/functions/v1/mirevast-ranking/";

class RankingCommandsTest : public testing::HostedFunctionsTest {};

TEST_F(RankingCommandsTest, SignedOutNoCommandSendsAnything) {
  // The arguments are well formed, so the missing session is the only reason left for a refusal.
  const std::pair<const char*, Json> calls[] = {
      {"ranking_summary", Json::object()},
      {"ranking_board", {{"period", "current"}, {"limit", 25}, {"offset", 0}}},
      {"ranking_me", {{"period", "current"}}},
      {"ranking_save_profile", Json::object()},
  };
  for (const auto& [name, args] : calls) {
    EXPECT_EQ(commands.call(name, args),
              message_of("Bitte melde dich an, um die Rangliste zu sehen."))
        << name;
  }
  EXPECT_TRUE(requests_to(kRanking).empty());
}

TEST_F(RankingCommandsTest, EveryValueGoesOutUnchangedWithExplicitNulls) {
  const std::string token = sign_in();
  // Calls, bodies and actions are matched by index, so a new row needs an entry in all three
  // arrays at the same position. The odd values are deliberate: offset -25, limit 0 and the search
  // text " x " must arrive without clamping or trimming.
  const std::pair<const char*, Json> calls[] = {
      {"ranking_board", {{"period", "current"}, {"limit", 25}, {"offset", -25}}},
      {"ranking_board",
       {{"period", "alltime"}, {"country", ""}, {"search", " x "}, {"limit", 0}, {"offset", 50}}},
      {"ranking_me", {{"period", "alltime"}}},
      {"ranking_save_profile", Json::object()},
      {"ranking_summary", Json::object()},
  };
  // Bodies are compared as text, so key order and spacing count too. Arguments left out of a call,
  // such as country in the first row, must appear as null rather than be missing.
  const char* const bodies[] = {
      R"({"country":null,"limit":25,"offset":-25,"period":"current","search":null})",
      R"({"country":"","limit":0,"offset":50,"period":"alltime","search":" x "})",
      R"({"period":"alltime"})",
      R"({"alias":null,"countryCode":null,"visibility":null})",
      "{}",
  };
  const char* const actions[] = {"board", "board", "me", "save-profile", "summary"};
  for (const auto& [name, args] : calls) {
    EXPECT_FALSE(commands.call(name, args).contains("message")) << name;
  }
  const auto sent = requests_to(kRanking);
  // Stops the test on a wrong count, since the loop below uses the same index for bodies and
  // actions, which hold five entries each.
  ASSERT_EQ(sent.size(), 5u);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(sent[i].method, "POST");
    EXPECT_EQ(sent[i].path(), std::string(kRanking) + actions[i]);
    EXPECT_EQ(sent[i].body, bodies[i]);
    EXPECT_EQ(sent[i].header("Authorization"), "Bearer " + token);
    EXPECT_EQ(sent[i].header("apikey"), backend.publishable_key());
  }
}

TEST_F(RankingCommandsTest, ArgumentsThatDoNotReadAreRefusedBeforeAnyRequest) {
  sign_in();
  // Each row spoils one argument: a fractional limit, a missing limit, a null period and an offset
  // given as text. Signing in first rules out the session as the cause of the refusal.
  const Json refused[] = {
      {{"period", "current"}, {"limit", 25.5}, {"offset", 0}},
      {{"period", "current"}, {"offset", 0}},
      {{"period", nullptr}, {"limit", 25}, {"offset", 0}},
      {{"period", "current"}, {"limit", 25}, {"offset", "0"}},
  };
  for (const Json& args : refused) {
    const Json answer = commands.call("ranking_board", args);
    // Unreadable arguments are answered with a bare string, not with the message object used for
    // other refusals.
    EXPECT_TRUE(answer.is_string()) << args.dump() << " → " << answer.dump();
  }
  EXPECT_TRUE(requests_to(kRanking).empty());
}

TEST_F(RankingCommandsTest, RecordsAreWrittenBackInTheirOrderWithNulls) {
  sign_in();
  // The reply leaves out rank, percentile, alias and countryCode and adds an unknown x. The
  // command must write the four as null, drop x and put the fields in its own fixed order.
  functions->script("mirevast-ranking/me", 200,
                    R"({"period":"current","totalRanked":12,"level":4,"stageProgress":0.4,
                        "monthlyIncomeCents":123,"visibility":"public","listed":false,"x":[1]})");
  EXPECT_EQ(commands.call("ranking_me", {{"period", "current"}}).dump(),
            R"({"period":"current","rank":null,"totalRanked":12,"percentile":null,"level":4,)"
            R"("stageProgress":0.4,"monthlyIncomeCents":123,"alias":null,"countryCode":null,)"
            R"("visibility":"public","listed":false})");
  // The same holds inside entries, where the missing alias and countryCode become null. The band
  // sent as 1 comes back as 1.0 because it is a floating-point value, while level stays the whole
  // number 2.
  functions->script("mirevast-ranking/board", 200,
                    R"({"period":"current","limit":25,"offset":0,"total":1,"entries":[
                        {"rank":7,"isAnonymous":true,"level":2,"progressBand":1}]})");
  EXPECT_EQ(
      commands.call("ranking_board", {{"period", "current"}, {"limit", 25}, {"offset", 0}}).dump(),
      R"({"period":"current","limit":25,"offset":0,"total":1,"entries":[{"rank":7,)"
      R"("alias":null,"isAnonymous":true,"countryCode":null,"level":2,"progressBand":1.0}]})");
}

TEST_F(RankingCommandsTest, RepliesThatBreakARuleAreUnexpected) {
  sign_in();
  // Each body breaks one rule: 2147483648 is one more than a signed 32-bit integer holds, topLevel
  // is missing, a count is written as 1.0, countries appears twice, text follows the object, and
  // the top level is an array.
  const char* const summaries[] = {
      R"({"rankedAccounts":1,"countries":1,"topLevel":2147483648})",
      R"({"rankedAccounts":1,"countries":1})",
      R"({"rankedAccounts":1.0,"countries":1,"topLevel":1})",
      R"({"rankedAccounts":1,"countries":1,"topLevel":1,"countries":2})",
      R"({"rankedAccounts":1,"countries":1,"topLevel":1} x)",
      R"([1,1,1])",
  };
  for (const char* body : summaries) {
    functions->script("mirevast-ranking/summary", 200, body);
    const std::string message = commands.call("ranking_summary").value("message", "");
    EXPECT_EQ(message, "Unerwartete Antwort vom Cloud-Dienst.") << body;
  }
}

TEST_F(RankingCommandsTest, RefusalsReadByStatus) {
  const std::string token = sign_in();
  // The status alone selects the sentence, which is why 403 appears with three different bodies
  // and one text. 400 and 404 share a sentence, as do 429 and 503. A 201 counts as unexpected here
  // although it is a success status.
  const std::tuple<int, const char*, const char*> cases[] = {
      // The service's own words, and any body, go to the log only.
      {409, R"({"error":"taken"})", "Abgelehnt: Der Dienst hat die Änderung nicht angenommen."},
      {403, R"({"error":"nein"})", "Kein Zugriff auf die Rangliste."},
      {403, R"({"detail":"x"})", "Kein Zugriff auf die Rangliste."},
      {403, "", "Kein Zugriff auf die Rangliste."},
      {400, "kaputt", "Ungültige Anfrage: Der Dienst hat die Anfrage nicht angenommen."},
      {404, R"({"code":"NOT_FOUND"})",
       "Ungültige Anfrage: Der Dienst hat die Anfrage nicht angenommen."},
      {401, R"({"error":"jwt"})", "Bitte melde dich erneut an."},
      {429, "slow down", "Cloud nicht erreichbar. Bitte versuche es später erneut."},
      {503, "down", "Cloud nicht erreichbar. Bitte versuche es später erneut."},
      {201, R"({"error":"x"})", "Unerwartete Antwort vom Cloud-Dienst."},
  };
  for (const auto& [status, body, text] : cases) {
    functions->script("mirevast-ranking/save-profile", status, body);
    EXPECT_EQ(commands.call("ranking_save_profile", {{"alias", "Rita"}}), message_of(text))
        << status << " " << body;
  }
  // A refused token is the user's to renew: the session stays as it was.
  const auto stored = stored_session();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->access_token.view(), token);
}

TEST_F(RankingCommandsTest, AnAnswerCutOffIsUnreachable) {
  sign_in();
  // The body breaks off during transfer, which must read as a connection failure and not as the
  // unexpected reply that malformed JSON gives.
  backend.add_fault({.path_prefix = "/functions/v1/mirevast-ranking/me",
                     .action = testing::FaultAction::cut_body});
  EXPECT_TRUE(commands.call("ranking_me", {{"period", "current"}})
                  .value("message", "")
                  .starts_with("Cloud nicht erreichbar. "));
}

}  // namespace
}  // namespace mirevast::ranking
