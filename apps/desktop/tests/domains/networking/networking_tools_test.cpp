// The agent's networking tools against the loopback backend, Olga signed in to o1: the lead
// search page by page, a lead created and moved (never renamed), a draft from the one template
// or the question which one, the texts byte for byte, and a write whose answer was lost
// reported as unknown under its operation id.

#include "domains/networking/networking_tools.hpp"

#include <gtest/gtest.h>

#include "assistant/agent/agent_doubles.hpp"
#include "assistant/agent/agent_tasks.hpp"
#include "domains/account/hosted_account_fixture.hpp"
#include "support/hosted/hosted_fault.hpp"
#include "support/hosted/networking_functions.hpp"
#include "tools/arm_call.hpp"

namespace mirevast::agent {
namespace {

using networking::choose_outreach_template;
using networking::TemplateQuestion;

using testing::execute_tool;

// Runs the agent's tools by name and compares the outcome's status, German message and evidence
// with what the backend's tables then hold. The fixture seeds two organisations, o1 with the
// signed-in user and o2 as the stranger whose rows must stay out of reach. Calls go through run(),
// and the tests look behind the tools by querying the backend directly or by reading its request
// log. Faults stay in place until they are cleared, so a test that uses several has to clear one
// before adding the next. Most texts are compared whole, so rewording one in the tools means
// changing it here.
constexpr std::string_view kSignIn = "Bitte melde dich an, um Mirevast zu nutzen.";

class NetworkingArmsTest : public account::HostedAccountTest {
 protected:
  // The base SetUp may skip the test, but a skip there returns from the base function alone, so
  // this one has to check and return itself before it touches the backend. Both organisations get
  // a lead called Anna and one template each, which lets a leak across organisations show up as a
  // wrong count or a wrong choice.
  void SetUp() override {
    HostedAccountTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    mirevast::testing::serve_networking(backend);
    backend.execute(R"sql(
      INSERT INTO networking_leads (id, organization_id, platform, platform_user_id,
                                    display_name, status, ai_score, created_at) VALUES
        ('l1', 'o1', 'tiktok', 'anna.k', 'Anna', 'new', 40, '2026-01-02'),
        ('x1', 'o2', 'tiktok', 'anna.x', 'Anna Fremd', 'new', 40, '2026-01-02');
      INSERT INTO networking_outreach_templates (id, organization_id, name, body, created_at)
        VALUES ('t1', 'o1', 'Erstkontakt', 'Hi [Name]!', '2026-01-01'),
               ('tx', 'o2', 'Fremd', 'F', '2026-01-01');
    )sql");
    sign_in(account::kOlga);
  }

  // Every call carries the same operation id, and an outcome of unknown must hand back that id.
  ToolOutcome run(std::string_view tool, Json arguments) {
    return execute_tool(state, tool, std::move(arguments), "op-lead-1");
  }

  // With t2 next to t1, a draft that names no template is no longer unambiguous.
  void add_second_template() {
    backend.execute(
        "INSERT INTO networking_outreach_templates (id, organization_id, name, body, created_at) "
        "VALUES ('t2', 'o1', 'Nachfassen', 'Na?', '2026-01-05')");
  }

  // Counts messages across both organisations, so a draft written to the wrong one would be
  // noticed too.
  std::int64_t messages() {
    return backend.query("SELECT count(*) AS n FROM networking_outreach_messages")[0]["n"];
  }
};

TEST_F(NetworkingArmsTest, ALeadIsCreatedUnderItsHandleAndMovedButNeverRenamed) {
  // anna.k is already seeded on tiktok; the same handle on instagram is a different lead. No
  // display name is given, so the handle takes its place in the message and the evidence.
  const ToolOutcome created =
      run("lead_create", {{"platform", "instagram"}, {"platform_user_id", "anna.k"}});
  ASSERT_EQ(created.status, OutcomeStatus::ok) << created.message;
  EXPECT_EQ(created.message, "anna.k auf instagram als Kontakt angelegt.");
  const std::string id = created.evidence["lead_id"];
  EXPECT_EQ(created.evidence, (Json{{"lead_id", id},
                                    {"platform", "instagram"},
                                    {"display_name", "anna.k"},
                                    {"store", "cloud"}}));
  // A platform of blanks counts as not given and leads to the question.
  EXPECT_EQ(run("lead_create", {{"platform", " "}, {"platform_user_id", "b"}}).message,
            "Auf welcher Plattform? (instagram, tiktok, linkedin, …)");

  // Empties the log so that the check below proves the refusal came before any request was sent.
  // The status in the same call is dropped along with the name: the update is refused as a whole.
  backend.clear_requests();
  EXPECT_EQ(run("lead_update", {{"id", id}, {"status", "contacted"}, {"display_name", "Anna"}}),
            failed_outcome("Umbenennen gibt es in der Cloud noch nicht — dort lässt sich nur der "
                           "Status ändern. Ich habe nichts geändert."));
  EXPECT_TRUE(backend.requests().empty());
  // The id is trimmed but the status is not folded: "Contacted" with a capital is refused, while "
  // l1 " with "replied" goes through below.
  EXPECT_EQ(run("lead_update", {{"id", " l1 "}, {"status", "Contacted"}}),
            failed_outcome("Ungültiger Lead-Status."));
  const ToolOutcome moved = run("lead_update", {{"id", " l1 "}, {"status", "replied"}});
  EXPECT_EQ(moved,
            ok_outcome("Kontakt l1 steht jetzt auf „replied“.", Json{{"lead_id", "l1"},
                                                                     {"status", "replied"},
                                                                     {"display_name", nullptr},
                                                                     {"status_changed", true},
                                                                     {"renamed", false},
                                                                     {"store", "cloud"}}));
  // The score follows the status on the backend: seeded as 40, it stands at 90 once the lead has
  // replied.
  EXPECT_EQ(backend.query("SELECT ai_score FROM networking_leads WHERE id = 'l1'")[0]["ai_score"],
            90);
}

TEST_F(NetworkingArmsTest, ADraftTakesTheOneTemplateOrAsksWhichOne) {
  // No template is named, and t1 is taken because it is the only one in o1; tx in o2 does not make
  // the choice ambiguous.
  const ToolOutcome drafted = run("outreach_draft", {{"lead_id", "l1"}});
  ASSERT_EQ(drafted.status, OutcomeStatus::ok) << drafted.message;
  EXPECT_EQ(drafted.message, "Entwurf für Kontakt l1 liegt bereit — noch nicht gesendet.");
  EXPECT_EQ(drafted.evidence["template_id"], "t1");
  EXPECT_EQ(drafted.evidence["text"], "Hi Anna!");
  EXPECT_EQ(drafted.evidence["status"], "drafted");
  EXPECT_EQ(drafted.evidence["sent"], false);
  EXPECT_EQ(drafted.evidence["store"], "cloud");

  add_second_template();
  // No lead 17 was seeded, yet the answer asks about the template and says nothing of the lead.
  EXPECT_EQ(run("outreach_draft", {{"lead_id", 17}}),
            missing_fields_outcome("Welche Vorlage? Es gibt: Erstkontakt (t1), Nachfassen (t2).",
                                   {"template_id"}));
  // A template or lead of the other organisation gets the plain not-found text, which does not
  // reveal that it exists.
  EXPECT_EQ(run("outreach_draft", {{"lead_id", "l1"}, {"template_id", "tx"}}),
            failed_outcome("Vorlage wurde nicht gefunden."));
  EXPECT_EQ(run("outreach_draft", {{"lead_id", "x1"}, {"template_id", "t2"}}),
            failed_outcome("Lead wurde nicht gefunden."));
  // Just the first draft was stored; the question and both refusals wrote nothing.
  EXPECT_EQ(messages(), 1);
}

TEST_F(NetworkingArmsTest, ARunCreatesTheLeadTheModelAsksFor) {
  // Two replies make the run: the first asks for the tool, the second is the closing text once the
  // tool has answered.
  testing::ScriptedModel model({
      testing::calls_reply(
          {{"c1", "lead_create", {{"platform", "instagram"}, {"platform_user_id", "anna.k"}}}}),
      ModelReply{"Angelegt.", {}},
  });
  TaskSetup setup;
  // The task wants a model it owns, so it gets a wrapper around the scripted one. Both the script
  // and this lambda refer to locals of the test, which have to outlive the run.
  setup.model = [&](runtime::AppState&) -> std::expected<std::unique_ptr<AgentModel>, AgentError> {
    return std::make_unique<testing::BorrowedModel>(model);
  };
  auto run = run_agent_task(state, {"Leg anna.k an", std::nullopt, {}, std::nullopt}, setup);
  ASSERT_TRUE(run) << describe(run.error());
  const Json& step = (*run)["steps"].back();
  EXPECT_EQ(step["status"], "ok") << run->dump();
  EXPECT_EQ(step["message"], "anna.k auf instagram als Kontakt angelegt.");
  // The platform has to be part of the condition, because the seeded l1 has the same handle on
  // tiktok and would make the count 2.
  EXPECT_EQ(backend.query("SELECT count(*) AS n FROM networking_leads WHERE platform_user_id = "
                          "'anna.k' AND platform = 'instagram'")[0]["n"],
            1);
}

TEST_F(NetworkingArmsTest, TheTemplateChoiceAsksForOneWhenThereIsNone) {
  // The choice returns either a question or a template id, and std::get throws if it is the other
  // one. The text is compared exactly, including the run of spaces.
  EXPECT_EQ(std::get<TemplateQuestion>(choose_outreach_template({})).text,
            "Es gibt noch keine Vorlage in diesem Konto. Unter Networking lässt sich eine"
            "              anlegen — danach kann ich den Entwurf schreiben.");
  EXPECT_EQ(std::get<std::string>(choose_outreach_template({{"a", "Eins"}})), "a");
}

TEST_F(NetworkingArmsTest, SignedOutEveryToolAsksToSignIn) {
  // SetUp has signed in already, so the stored session is removed to get the signed-out state.
  ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry));
  EXPECT_EQ(run("outreach_draft", {{"lead_id", "l1"}}), failed_outcome(std::string(kSignIn)));
  EXPECT_EQ(run("lead_create", {{"platform", "tiktok"}, {"platform_user_id", "b"}}),
            failed_outcome(std::string(kSignIn)));
  EXPECT_EQ(run("lead_search", Json::object()), failed_outcome(std::string(kSignIn)));
}

TEST_F(NetworkingArmsTest, AWriteWhoseAnswerWasLostIsUnknown) {
  // The backend carries out the call and then cuts the connection: the message is stored, as the
  // count of 1 below shows, but the tool cannot know. It must report neither success nor failure,
  // since a failure would invite a second draft.
  backend.add_fault({.path_prefix = "/rest/v1/rpc/create_networking_draft_message",
                     .action = mirevast::testing::FaultAction::serve_then_cut});
  const ToolOutcome lost = run("outreach_draft", {{"lead_id", "l1"}, {"template_id", "t1"}});
  EXPECT_EQ(lost.status, OutcomeStatus::unknown) << lost.message;
  EXPECT_EQ(lost.evidence, (Json{{"operation_id", "op-lead-1"}}));
  EXPECT_EQ(messages(), 1);
  backend.clear_faults();

  backend.add_fault({.path_prefix = "/rest/v1/rpc/create_networking_lead",
                     .action = mirevast::testing::FaultAction::serve_then_cut});
  const Json lead = {{"platform", "tiktok"}, {"platform_user_id", "neu"}};
  EXPECT_EQ(run("lead_create", lead).status, OutcomeStatus::unknown);
  backend.clear_faults();
  // The same arguments and operation id again: the call succeeds and the count below stays at 1,
  // so the lost answer leaves no double lead.
  EXPECT_EQ(run("lead_create", lead).status, OutcomeStatus::ok);  // the retry finds it
  EXPECT_EQ(backend.query("SELECT count(*) AS n FROM networking_leads WHERE platform_user_id = "
                          "'neu'")[0]["n"],
            1);

  // An error that does arrive is an answer, so the outcome is failed and not unknown.
  backend.add_fault(
      {.path_prefix = "/rest/v1/rpc/create_networking_lead", .status = 500, .body = "kaputt"});
  EXPECT_EQ(run("lead_create", lead).status, OutcomeStatus::failed);
}

TEST_F(NetworkingArmsTest, TheSearchReadsOnePageOfTheOrganisationsMatches) {
  // Ids run from s100 to s159, so their order as text is also their order as numbers. Score and
  // date are the same throughout, which leaves s100 as the first item expected below.
  for (int i = 0; i < 60; ++i) {
    backend.query(
        "INSERT INTO networking_leads (id, organization_id, platform, platform_user_id, "
        "display_name, status, ai_score, created_at) VALUES (?, 'o1', 'instagram', ?, ?, "
        "'review', 10, '2026-01-01')",
        {"s" + std::to_string(100 + i), "user" + std::to_string(i),
         "Studio (" + std::to_string(i) + ")"});
  }
  // The cap of 20 is smaller than a page, so the 50 items expected must not shrink to what the
  // backend gives at once. 60 matches make two pages, 50 and then 10. The query is trimmed,
  // matches without regard to case, and its bracket is taken literally.
  backend.set_max_rows(20);
  const ToolOutcome first = run("lead_search", {{"query", " studio ("}});
  ASSERT_EQ(first.status, OutcomeStatus::ok) << first.message;
  EXPECT_EQ(first.evidence["count"], 60);
  EXPECT_EQ(first.evidence["shown"], 50);
  EXPECT_EQ(first.evidence["pages"], 2);
  EXPECT_EQ(first.evidence["store"], "cloud");
  EXPECT_TRUE(first.message.ends_with(
      "Seite 1 von 2, 50 hier. Für die nächsten: dieselbe Anfrage mit page 2."))
      << first.message;
  EXPECT_EQ(first.evidence["items"][0], (Json{{"id", "s100"},
                                              {"platform", "instagram"},
                                              {"display_name", "Studio (0)"},
                                              {"status", "review"},
                                              {"ai_score", 10},
                                              {"last_contact_at", nullptr}}));
  const ToolOutcome second = run("lead_search", {{"query", "studio ("}, {"page", 2}});
  EXPECT_EQ(second.evidence["shown"], 10);
  EXPECT_EQ(run("lead_search", {{"query", "anna"}}).evidence["count"], 1);  // o2's Anna unseen
}

}  // namespace
}  // namespace mirevast::agent
