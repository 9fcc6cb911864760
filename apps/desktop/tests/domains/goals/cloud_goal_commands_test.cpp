// The hosted goals of the signed-in account's organisation at the loopback backend: the create
// body, the list read page by page and newest first, changes that send only what changes and
// are refused unsent when they name nothing, progress, and another organisation's goals out of
// reach on every verb.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cloud/hosted_request.hpp"
#include "domains/goals/cloud_goals_fixture.hpp"
#include "domains/goals/goals_fixture.hpp"

namespace mirevast::goals {
namespace {

// No goal of the organisation matched: the program's own finding reaches the user, in German.
constexpr std::string_view kNotFound =
    "Unerwartete Antwort vom Cloud-Dienst: Dieses Ziel gibt es in deiner Organisation nicht.";

TEST_F(CloudGoalsTest, ACreatedGoalCarriesTheTrimmedTitleAndTheBackendsValues) {
  const Json created = call("create_cloud_business_goal", {{"title", "  Umsatz  "}});
  ASSERT_TRUE(created.contains("id")) << created.dump();
  // The body is compared as text, so key order counts: the keys go out alphabetically, and fields
  // that were not given are sent as null instead of being dropped. The organisation o1 is not
  // among the arguments; the command adds it itself.
  EXPECT_EQ(last_goal_body(), R"({"deadline":null,"description":null,"organization_id":"o1",)"
                              R"("target_metric":null,"target_value":null,"title":"Umsatz"})");
  EXPECT_EQ(created["title"], "Umsatz");
  // Neither status nor currentValue was in the body above, so these two values can only come from
  // the row the backend answered with.
  EXPECT_EQ(created["status"], "active");
  EXPECT_EQ(created["targetValue"], nullptr);
  EXPECT_EQ(created["currentValue"], 0);
  // Reads the backend's own table, so the row is known to be stored under o1 and not merely
  // answered.
  EXPECT_EQ(backend.query("SELECT organization_id FROM business_goals WHERE id = ?",
                          {created["id"]})[0]["organization_id"],
            "o1");

  // What is given goes out as it is, blanks and a target below zero included.
  call("create_cloud_business_goal", {{"title", "Kunden"},
                                      {"description", " neue "},
                                      {"targetMetric", ""},
                                      {"targetValue", -5},
                                      {"deadline", "2025-12-31"}});
  // The integer -5 leaves as -5.0 because the target is sent as a floating-point number. An empty
  // targetMetric stays "" and is not turned into the null of a field left out.
  EXPECT_EQ(last_goal_body(),
            R"({"deadline":"2025-12-31","description":" neue ","organization_id":"o1",)"
            R"("target_metric":"","target_value":-5.0,"title":"Kunden"})");

  backend.clear_requests();
  // The title is a blank and a no-break space. Trimming removes both, so nothing is left and the
  // command refuses. The creates above have recorded requests, which is why the log is cleared
  // first.
  EXPECT_EQ(call("create_cloud_business_goal", {{"title", " \u00a0"}}),
            message_of("Der Titel darf nicht leer sein."));
  EXPECT_TRUE(backend.requests().empty());
}

TEST_F(CloudGoalsTest, TheListIsTheOrganisationsNewestFirstReadPageByPage) {
  // The rows go in oldest first, so a list that merely kept the insertion order would fail the
  // comparison below.
  backend.execute(
      "INSERT INTO business_goals (id, organization_id, title, created_at) VALUES "
      "('g1', 'o1', 'Eins', '2025-01-01T00:00:00Z'), ('g2', 'o1', 'Zwei', '2025-02-01T00:00:00Z'), "
      "('g3', 'o1', 'Drei', '2025-03-01T00:00:00Z')");
  // With at most two rows to an answer, three goals need two reads: g3 and g2, then g1. The
  // request count at the end rests on this cap; without it one read could hold everything.
  backend.set_max_rows(2);
  const Json listed = call("list_cloud_business_goals");
  ASSERT_TRUE(listed.is_array()) << listed.dump();
  std::vector<std::string> ids;
  for (const Json& goal : listed) {
    ids.push_back(goal["id"]);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"g3", "g2", "g1"}));
  // Comparing the whole object also rules out extra keys, such as the organisation's id. The
  // fields the insert left out show up as null, 0 and "active".
  EXPECT_EQ(listed[0], (Json{{"id", "g3"},
                             {"title", "Drei"},
                             {"description", nullptr},
                             {"targetMetric", nullptr},
                             {"targetValue", nullptr},
                             {"currentValue", 0},
                             {"deadline", nullptr},
                             {"status", "active"},
                             {"createdAt", "2025-03-01T00:00:00Z"}}));
  EXPECT_EQ(goal_requests().size(), 2u);
}

TEST_F(CloudGoalsTest, SignedOutTheListIsNullAndAWriteAsksForTheSignIn) {
  // SetUp has already signed in, so taking the session entry out of the keyring is what signs the
  // account out. If the removal failed, the rest would run signed in, hence the ASSERT.
  ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry));
  backend.clear_requests();
  // Null, not an empty array, so a caller can tell being signed out from an organisation without
  // goals.
  EXPECT_EQ(call("list_cloud_business_goals"), nullptr);
  EXPECT_EQ(call("create_cloud_business_goal", {{"title", "Umsatz"}}),
            message_of("Bitte melde dich an, um Mirevast zu nutzen."));
  EXPECT_TRUE(goal_requests().empty());
}

TEST_F(CloudGoalsTest, AChangeSendsWhatChangesAndIsRefusedUnsentWhenItNamesNothing) {
  const Json goal =
      call("create_cloud_business_goal", {{"title", "Umsatz"}, {"targetValue", 5000}});
  const Json id = goal["id"];
  backend.clear_requests();
  // A null description counts as not given, so the second case gets the same question as the
  // first. The third breaks two rules and gets the title's message, so the title is checked before
  // the target. A change demands a target above zero, although a create lets -5 through.
  const std::pair<Json, std::string_view> refusals[] = {
      {{{"goalId", id}}, "Was soll sich an dem Ziel ändern?"},
      {{{"goalId", id}, {"description", nullptr}}, "Was soll sich an dem Ziel ändern?"},
      {{{"goalId", id}, {"title", "  "}, {"targetValue", 0}}, "Der Titel darf nicht leer sein."},
      {{{"goalId", id}, {"targetValue", -5}},
       "Der Zielwert muss größer als null sein — nichts wurde geändert."},
  };
  for (const auto& [args, text] : refusals) {
    EXPECT_EQ(call("update_cloud_business_goal", args), message_of(text)) << args.dump();
  }
  EXPECT_TRUE(backend.requests().empty());

  const Json moved =
      call("update_cloud_business_goal", {{"goalId", id}, {"deadline", "2025-12-31"}});
  // The body holds the one changed field only. Had the target gone out as null as it does on a
  // create, the 5000 checked below would have been overwritten.
  EXPECT_EQ(last_goal_body(), R"({"deadline":"2025-12-31"})");
  EXPECT_EQ(moved["deadline"], "2025-12-31");
  EXPECT_EQ(moved["targetValue"], 5000);

  // An empty description is a change and is sent, unlike the null one above. The title is trimmed
  // here as on a create, and 0.01 passes as a target above zero.
  call("update_cloud_business_goal",
       {{"goalId", id}, {"title", " Umsatz 2025 "}, {"description", ""}, {"targetValue", 0.01}});
  EXPECT_EQ(last_goal_body(), R"({"description":"","target_value":0.01,"title":"Umsatz 2025"})");
  // The filter names the organisation as well as the goal, so an id belonging to another
  // organisation matches no row instead of changing it.
  EXPECT_EQ(goal_requests().back(), "PATCH /rest/v1/business_goals?id=eq." + id.get<std::string>() +
                                        "&organization_id=eq.o1");

  const Json progressed =
      call("update_cloud_business_goal_progress", {{"goalId", id}, {"currentValue", 1200}});
  EXPECT_EQ(last_goal_body(), R"({"current_value":1200.0})");
  EXPECT_EQ(progressed["currentValue"], 1200);
  EXPECT_EQ(progressed["title"], "Umsatz 2025");

  backend.clear_requests();
  EXPECT_EQ(call("update_cloud_business_goal_progress", {{"goalId", id}, {"currentValue", -1}}),
            message_of("Ein Fortschritt kann nicht negativ sein."));
  EXPECT_TRUE(backend.requests().empty());
}

// A value the device's goals could not hold to the hundredth, and a deadline that is no real
// day, never reach the backend: on the create, the change and the progress alike.
TEST_F(CloudGoalsTest, ValuesBeyondAGoalAndDeadlinesThatAreNoDayAreRefusedUnsent) {
  const std::string kTooLarge = "Dieser Wert ist zu groß für ein Ziel.";
  // The size bound applies to the magnitude: -1e15 is refused as too large although a small
  // negative target may be created. The quoted date loses its escape character and line break
  // before it enters the message. No goal g1 exists, which does not matter because these refusals
  // come before any request.
  const struct {
    const char* command;
    Json args;
    std::string message;
  } cases[] = {
      {"create_cloud_business_goal", {{"title", "Umsatz"}, {"targetValue", 1e308}}, kTooLarge},
      {"create_cloud_business_goal", {{"title", "Umsatz"}, {"targetValue", -1e15}}, kTooLarge},
      {"create_cloud_business_goal",
       {{"title", "Umsatz"}, {"deadline", "2026-02-30"}},
       "Kein gültiges Datum: 2026-02-30"},
      {"create_cloud_business_goal",
       {{"title", "Umsatz"}, {"deadline", "31.12.2025"}},
       "Kein gültiges Datum: 31.12.2025"},
      {"create_cloud_business_goal",
       {{"title", "Umsatz"}, {"deadline", "\x1b[2J2026-01-01\r\n"}},
       "Kein gültiges Datum: [2J2026-01-01"},
      {"update_cloud_business_goal", {{"goalId", "g1"}, {"targetValue", 1e308}}, kTooLarge},
      {"update_cloud_business_goal", {{"goalId", "g1"}, {"deadline", ""}}, "Kein gültiges Datum: "},
      {"update_cloud_business_goal_progress",
       {{"goalId", "g1"}, {"currentValue", 1e14}},
       kTooLarge},
  };
  backend.clear_requests();
  for (const auto& c : cases) {
    EXPECT_EQ(call(c.command, c.args), message_of(c.message)) << c.args.dump();
  }
  EXPECT_TRUE(backend.requests().empty());

  // A value within the bound goes out.
  call("create_cloud_business_goal", {{"title", "Umsatz"}, {"targetValue", 9e13}});
  // Parsed before comparing, because the number may be spelled in more than one way in the body.
  // With 1e14 refused above and 9e13 sent here, the bound lies between the two.
  EXPECT_EQ(Json::parse(last_goal_body())["target_value"], 9e13);
}

// What the user reads after "Unerwartete Antwort vom Cloud-Dienst" is German: the program's own
// finding in its words, the backend's body not at all.
TEST_F(CloudGoalsTest, AnUnexpectedAnswerIsToldInGerman) {
  // The first answer reports success but returns no row, which the program notices itself and puts
  // into words. The second carries a constraint message, and none of it may show up in the text.
  const struct {
    int status;
    std::string body;
    std::string message;
  } cases[] = {
      {201, "[]",
       "Unerwartete Antwort vom Cloud-Dienst: Der Dienst hat das angelegte Ziel nicht "
       "zurückgegeben."},
      {400, R"({"code":"23514","message":"new row violates check constraint"})",
       "Unerwartete Antwort vom Cloud-Dienst."},
  };
  for (const auto& c : cases) {
    // Each fault answers a single POST, so it is used up by the call right below and cannot spill
    // over into the next case.
    backend.add_fault({.method = "POST",
                       .path_prefix = "/rest/v1/business_goals",
                       .action = testing::FaultAction::answer,
                       .status = c.status,
                       .body = c.body,
                       .times = 1});
    EXPECT_EQ(call("create_cloud_business_goal", {{"title", "Umsatz"}}), message_of(c.message))
        << c.status;
  }
}

TEST_F(CloudGoalsTest, ADeletionIsConfirmedFirstAndAnswersTheDeletedRow) {
  const Json created = call("create_cloud_business_goal", {{"title", "Umsatz"}});
  const Json id = created["id"];
  backend.clear_requests();
  EXPECT_EQ(
      call("delete_cloud_business_goal", {{"goalId", id}, {"confirm", false}}),
      message_of(
          "„delete_business_goal“ erfordert eine ausdrückliche Bestätigung (Risikostufe: high)."));
  EXPECT_TRUE(backend.requests().empty());

  // Null is the answer to a deletion that removed a row. Repeating it finds nothing and gets the
  // not-found message, so a deletion without effect is not reported as done.
  EXPECT_EQ(call("delete_cloud_business_goal", {{"goalId", id}, {"confirm", true}}), nullptr);
  EXPECT_EQ(backend.query("SELECT count(*) AS n FROM business_goals WHERE organization_id = 'o1'"),
            (Json::array({Json{{"n", 0}}})));
  EXPECT_EQ(call("delete_cloud_business_goal", {{"goalId", id}, {"confirm", true}}),
            message_of(kNotFound));
}

TEST_F(CloudGoalsTest, AnotherOrganisationsGoalIsOutOfReachOnEveryVerb) {
  // The first id exists in o2, the second nowhere, and the third would add a second organisation
  // filter if it were put into the query unencoded. All three get the same message, so the answer
  // does not reveal whether a goal exists elsewhere.
  for (const char* id : {"g-o2", "kein-ziel", "a&organization_id=eq.o2"}) {
    EXPECT_EQ(call("delete_cloud_business_goal", {{"goalId", id}, {"confirm", true}}),
              message_of(kNotFound));
    EXPECT_EQ(call("update_cloud_business_goal", {{"goalId", id}, {"title", "Meins"}}),
              message_of(kNotFound));
    EXPECT_EQ(call("update_cloud_business_goal_progress", {{"goalId", id}, {"currentValue", 9}}),
              message_of(kNotFound));
  }
  for (const Json& goal : call("list_cloud_business_goals")) {
    EXPECT_NE(goal["id"], "g-o2");
  }

  // Straight at the backend with Olga's token: a new row naming o2 is refused.
  const auto session = stored_session();
  ASSERT_TRUE(session);
  cloud::HostedRequest post;
  post.method = "POST";
  post.path = "/rest/v1/business_goals";
  post.access_token.emplace(session->access_token.view());
  // The commands fill in the organisation themselves and could not send this body. Posting it
  // directly tests the backend's own rule on who may write to o2.
  post.json_body = R"({"organization_id":"o2","title":"Untergeschoben"})";
  const auto answer =
      cloud::send_hosted({true, backend.url(), backend.publishable_key(), backend.url()}, post);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 403);
  // One untouched row proves two things: the POST added nothing, and the updates above, which
  // tried the title "Meins" and a progress of 9, did not reach the seeded goal.
  EXPECT_EQ(backend.query("SELECT title, current_value FROM business_goals WHERE organization_id "
                          "= 'o2'"),
            (Json::array({Json{{"title", "Fremdes Ziel"}, {"current_value", 3.0}}})));
}

}  // namespace
}  // namespace mirevast::goals
