// The cloud networking commands through the dispatcher against the loopback backend, Olga
// signed in to o1 and Otto's o2 beside it: what each request carries (the organisation filter,
// every value percent-encoded, the function's arguments), what comes back in which form, what
// is refused before anything is sent, the backend's faults, and that no command reaches
// another organisation's rows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domains/account/hosted_account_fixture.hpp"
#include "support/hosted/hosted_fault.hpp"
#include "support/hosted/networking_functions.hpp"
#include "support/live_commands_test.hpp"

namespace mirevast::networking {
namespace {

using mirevast::testing::message_of;

constexpr std::string_view kSignIn = "Bitte melde dich an, um Mirevast zu nutzen.";
constexpr std::string_view kUnexpected = "Unerwartete Antwort vom Cloud-Dienst.";
// These ten columns come back as the ten keys of a lead in the answers. Tests append the status
// filter and the order clause to this prefix, so adding or reordering a column here has to match
// the request exactly.
constexpr std::string_view kLeadSelect =
    "/rest/v1/networking_leads?select=id,platform,platform_user_id,display_name,status,"
    "ai_score,source_content_id,first_contact_at,last_contact_at,created_at&organization_id=eq.o1";

// sourceContentId starts as null. A test that needs another value overwrites the key, because null
// and an empty string reach the backend as different arguments.
Json lead_args(std::string platform, std::string user_id, std::string name = "") {
  return {{"platform", std::move(platform)},
          {"platformUserId", std::move(user_id)},
          {"displayName", std::move(name)},
          {"sourceContentId", nullptr}};
}

// Each test starts signed in as Olga with three leads and two templates in o1, plus one lead, one
// template and one message in o2 that none of her commands may show or change.
class CloudNetworkingTest : public account::HostedAccountTest {
 protected:
  void SetUp() override {
    HostedAccountTest::SetUp();
    // A skip inside the base SetUp only leaves that function, so it has to be asked for again
    // here. Without the return, the seeding below would run in a test that has already been
    // skipped.
    if (IsSkipped()) {
      return;
    }
    state.runtime_mode = runtime::RuntimeMode::production_cloud;
    testing::serve_networking(backend);
    // The rows are chosen so that a wrong filter or order shows. x1 scores 99 and would head the
    // lead list if the organisation filter were lost. l1 and l3 tie at 40, so only their creation
    // dates decide which comes first.
    backend.execute(R"sql(
      INSERT INTO networking_leads (id, organization_id, platform, platform_user_id,
                                    display_name, status, ai_score, created_at) VALUES
        ('l1', 'o1', 'tiktok', 'anna.k', 'Anna', 'new', 40, '2026-01-02'),
        ('l2', 'o1', 'instagram', 'ben', 'Ben', 'replied', 90, '2026-01-01'),
        ('l3', 'o1', 'instagram', 'cem', 'Cem', 'new', 40, '2026-01-01'),
        ('x1', 'o2', 'tiktok', 'fremd', 'Fremd', 'new', 99, '2026-01-01');
      INSERT INTO networking_outreach_templates (id, organization_id, name, body, created_at)
        VALUES ('t1', 'o1', 'Erstkontakt', 'Hey [Name] auf {platform}', '2026-01-01'),
               ('t2', 'o1', 'Nachfassen', 'Na, {name}?', '2026-01-03'),
               ('tx', 'o2', 'Fremd', 'F', '2026-01-01');
      INSERT INTO networking_outreach_messages (id, organization_id, lead_id, template_id,
                                                drafted_text, created_at)
        VALUES ('mx', 'o2', 'x1', 'tx', 'Fremd', '2026-01-01');
    )sql");
    // The token is kept so that a test can compare the Authorization header. The log is cleared
    // after signing in, so what a test finds in it was sent by its own calls.
    token = std::string(sign_in(account::kOlga).access_token.view());
    backend.clear_requests();
  }

  Json call(std::string_view name, Json args = Json::object()) {
    return commands.call(name, std::move(args));
  }

  std::string token;

  // Removing the stored session from the keyring ends it on this side only and sends no request,
  // which lets a test still expect an empty log afterwards.
  void sign_out() { ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry)); }

  // Matches the path without its query and returns copies in the order they were logged. The
  // copies stay valid when the test sends more requests or clears the log.
  std::vector<testing::LoggedRequest> to(std::string_view path) {
    std::vector<testing::LoggedRequest> found;
    for (const auto& request : backend.requests()) {
      if (request.path() == path) {
        found.push_back(request);
      }
    }
    return found;
  }

  // Takes the latest call of the function, so a loop can check each round without clearing the
  // log. If nothing was sent the result is null, which fails the comparison instead of reading an
  // empty vector.
  Json rpc_body(std::string_view function) {
    const auto sent = to("/rest/v1/rpc/" + std::string(function));
    return sent.empty() ? Json() : Json::parse(sent.back().body);
  }

  // Everything but the organisation lookup.
  std::size_t networking_requests() {
    std::size_t n = 0;
    for (const auto& request : backend.requests()) {
      n += request.path() != "/rest/v1/organization_members";
    }
    return n;
  }

  // Keeps the order of the list, so comparing the result checks the sorting as well as the
  // selection.
  std::vector<std::string> ids(const Json& list) {
    std::vector<std::string> out;
    for (const Json& row : list) {
      out.push_back(row["id"].get<std::string>());
    }
    return out;
  }

  // Both tables are narrowed to one row by id, so the join yields a single row holding the state
  // of x1 and mx. Taken before and after a call, it shows whether o2 was touched.
  Json o2_rows() {
    return backend.query(
        "SELECT l.status, l.ai_score, m.status AS message FROM networking_leads l, "
        "networking_outreach_messages m WHERE l.id = 'x1' AND m.id = 'mx'");
  }
};

// The status is chosen to break out of its parameter if it were sent raw: the ampersand would
// start a second parameter x=1. Encoded, the blank becomes %20, & becomes %26 and = becomes %3D,
// so the whole text stays one value that no lead has.
TEST_F(CloudNetworkingTest, TheLeadListCarriesTheOrganisationAndTheEncodedStatus) {
  EXPECT_EQ(call("list_cloud_leads", {{"status", "follow up&x=1"}}), Json::array());
  const auto sent = to("/rest/v1/networking_leads");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, std::string(kLeadSelect) +
                                "&status=eq.follow%20up%26x%3D1"
                                "&order=ai_score.desc,created_at.desc,id.asc");
  EXPECT_EQ(sent[0].header("apikey"), backend.publishable_key());
  EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + token);
  EXPECT_EQ(sent[0].header("Range"), "0-999");

  const Json all = call("list_cloud_leads");
  // Score descending puts l2 (90) first. l1 and l3 both have 40, so the newer l1 (2 January) comes
  // before l3 (1 January).
  EXPECT_EQ(ids(all), (std::vector<std::string>{"l2", "l1", "l3"}));
  ASSERT_EQ(all[1].size(), 10u);
  EXPECT_EQ(all[1], (Json{{"id", "l1"},
                          {"platform", "tiktok"},
                          {"platformUserId", "anna.k"},
                          {"displayName", "Anna"},
                          {"status", "new"},
                          {"aiScore", 40},
                          {"sourceContentId", nullptr},
                          {"firstContactAt", nullptr},
                          {"lastContactAt", nullptr},
                          {"createdAt", "2026-01-02"}}));
  EXPECT_EQ(ids(call("list_cloud_leads", {{"status", "replied"}})),
            (std::vector<std::string>{"l2"}));
  // An empty status still counts as a filter and matches no lead. Only leaving the argument out
  // lists them all.
  EXPECT_EQ(call("list_cloud_leads", {{"status", ""}}), Json::array());
}

TEST_F(CloudNetworkingTest, TheListsAreReadPageByPageToTheCountedTotal) {
  // With at most two rows per response, three leads need two requests: l2 and l1 first, then l3.
  // The list must come out whole and in the same order as without the cap.
  backend.set_max_rows(2);
  EXPECT_EQ(ids(call("list_cloud_leads")), (std::vector<std::string>{"l2", "l1", "l3"}));
  const auto pages = to("/rest/v1/networking_leads");
  ASSERT_EQ(pages.size(), 2u);
  // The second page starts after the first one's last lead, and is not counted again.
  EXPECT_EQ(pages[1].header("Range"), "0-999");
  // The continuation is a condition in the query and not a higher Range, so both pages ask for
  // 0-999.
  EXPECT_NE(pages[1].target.find("&or="), std::string::npos) << pages[1].target;
  EXPECT_EQ(pages[0].header("Prefer"), "count=exact");
  EXPECT_EQ(pages[1].header("Prefer"), "");
  // A page of the list is one request with the count of all.
  const Json page = call("list_cloud_leads", {{"limit", 2}, {"offset", 1}});
  // With limit and offset the answer is an object with total and items instead of a bare list.
  // Offset 1 skips l2 and limit 2 takes l1 and l3, while total still counts all three.
  EXPECT_EQ(page["total"], 3) << page;
  EXPECT_EQ(ids(page["items"]), (std::vector<std::string>{"l1", "l3"}));
  EXPECT_EQ(page["items"][0], call("list_cloud_leads")[1]);
  // Templates run oldest first, the reverse of the leads' date order, and tx of o2 stays out.
  EXPECT_EQ(ids(call("list_cloud_outreach_templates")), (std::vector<std::string>{"t1", "t2"}));
  EXPECT_EQ(to("/rest/v1/networking_outreach_templates").front().target,
            "/rest/v1/networking_outreach_templates?select=id,name,body,created_at,updated_at&"
            "organization_id=eq.o1&order=created_at.asc,id.asc");
}

TEST_F(CloudNetworkingTest, SignedOutTheListsAnswerNullAndTheWritesAskToSignIn) {
  sign_out();
  // Null is distinct from the empty array a signed-in user gets when nothing matches, so a caller
  // can tell the two states apart.
  EXPECT_EQ(call("list_cloud_leads"), Json(nullptr));
  EXPECT_EQ(call("list_cloud_outreach_templates"), Json(nullptr));
  EXPECT_EQ(call("create_cloud_lead", lead_args("instagram", "a")), message_of(kSignIn));
  EXPECT_EQ(call("update_cloud_lead_status", {{"id", "l1"}, {"status", "new"}}),
            message_of(kSignIn));
  EXPECT_EQ(call("draft_cloud_outreach_message", {{"leadId", "l1"}, {"templateId", "t1"}}),
            message_of(kSignIn));
  for (const char* name : {"approve_cloud_outreach_message", "mark_cloud_outreach_sent",
                           "skip_cloud_outreach_message"}) {
    EXPECT_EQ(call(name, {{"id", "m"}}), message_of(kSignIn)) << name;
  }
  // This is the one list here that answers with the sign-in text instead of null.
  EXPECT_EQ(call("list_cloud_outreach_messages_for_lead", {{"leadId", "l1"}}), message_of(kSignIn));
  // The log holds every request, the organisation lookup included, so the session is checked
  // before anything goes out.
  EXPECT_TRUE(backend.requests().empty());
}

TEST_F(CloudNetworkingTest, TheBackendsFaultsReachTheUserAsTheCloudTexts) {
  struct Case {
    testing::HostedFault fault;
    Json expected;
  };
  const std::string path = "/rest/v1/networking_leads";
  // An error status, a body that is no JSON and valid JSON of the wrong shape all end in the same
  // text, and the backend's own message is not passed on. Only the cut connection is reported as
  // the cloud being unreachable.
  const Case cases[] = {
      {{.path_prefix = path, .status = 401, .body = R"({"message":"JWT expired"})"},
       message_of(kUnexpected)},
      {{.path_prefix = path, .status = 500, .body = "kaputt"}, message_of(kUnexpected)},
      {{.path_prefix = path, .body = R"({"not":"a list"})"}, message_of(kUnexpected)},
      {{.path_prefix = path, .action = testing::FaultAction::serve_then_cut},
       message_of("Cloud nicht erreichbar. Bitte versuche es später erneut.")},
  };
  for (const Case& c : cases) {
    // Faults share one path prefix, so the previous one has to go before the next is added, or it
    // could answer in its place.
    backend.clear_faults();
    backend.add_fault(c.fault);
    EXPECT_EQ(call("list_cloud_leads"), c.expected) << c.fault.body;
  }
}

TEST_F(CloudNetworkingTest, ANewLeadIsTrimmedScoredAndOnlyMadeOnce) {
  const Json created = call("create_cloud_lead", lead_args(" instagram ", "a"));
  // The blanks around the platform are gone, the empty display name is sent as it is, and the
  // initial score is 40, the same score the status new carries below.
  EXPECT_EQ(rpc_body("create_networking_lead"), (Json{{"org_id", "o1"},
                                                      {"p_platform", "instagram"},
                                                      {"p_platform_user_id", "a"},
                                                      {"p_display_name", ""},
                                                      {"p_source_content_id", nullptr},
                                                      {"p_initial_score", 40}}));
  ASSERT_EQ(created.size(), 10u) << created;
  EXPECT_TRUE(created["id"].is_string());
  EXPECT_EQ(created["aiScore"], 40);
  EXPECT_EQ(created["status"], "new");
  // A retry finds the lead it made.
  Json again = lead_args("instagram", " a ");
  again["sourceContentId"] = "";
  // " a " is trimmed to "a" and so names the lead from the first call. The answer equals the first
  // one, id included, although the source argument differs this time.
  EXPECT_EQ(call("create_cloud_lead", again), created);
  // An empty source id is passed on as an empty string and is not turned into null.
  EXPECT_EQ(rpc_body("create_networking_lead")["p_source_content_id"], "");
  EXPECT_EQ(backend.query("SELECT count(*) AS n FROM networking_leads WHERE platform_user_id = "
                          "'a'")[0]["n"],
            1);

  backend.clear_requests();
  // A platform of blanks is empty once trimmed, so the check has to come after the trimming. It
  // also runs before the organisation lookup, as the empty log shows.
  EXPECT_EQ(call("create_cloud_lead", lead_args("   ", "a")),
            message_of("Plattform und Nutzer-ID dürfen nicht leer sein."));
  EXPECT_TRUE(backend.requests().empty());

  // A successful response with no row in it is still an error, because there is no lead to hand
  // back.
  backend.add_fault({.path_prefix = "/rest/v1/rpc/create_networking_lead", .body = "[]"});
  EXPECT_EQ(call("create_cloud_lead", lead_args("tiktok", "b")), message_of(kUnexpected));
  backend.clear_faults();
  // When the function returns several rows the last one counts, here r2. The rows also lack the
  // source and contact fields and r2 has an unknown one, and neither makes the answer fail.
  const std::string two =
      R"([{"id":"r1","platform":"p","platform_user_id":"u","display_name":"d","status":"new",)"
      R"("ai_score":1,"created_at":"c"},{"id":"r2","platform":"p","platform_user_id":"u",)"
      R"("display_name":"d","status":"new","ai_score":2,"created_at":"c","extra":1}])";
  backend.add_fault({.path_prefix = "/rest/v1/rpc/create_networking_lead", .body = two});
  EXPECT_EQ(call("create_cloud_lead", lead_args("tiktok", "b"))["id"], "r2");
}

TEST_F(CloudNetworkingTest, AStatusChangeSendsItsStagesScore) {
  // The order matters: converted stores 100 just before archived sends null, and the check after
  // the loop relies on that 100 still being there.
  const std::pair<const char*, Json> cases[] = {
      {"new", 40},       {"review", 40},     {"contacted", 25},     {"replied", 90},
      {"follow_up", 90}, {"converted", 100}, {"archived", nullptr},
  };
  for (const auto& [status, score] : cases) {
    const Json changed = call("update_cloud_lead_status", {{"id", " l3 "}, {"status", status}});
    EXPECT_EQ(changed["status"], status);
    EXPECT_EQ(
        rpc_body("update_networking_lead_status"),
        (Json{
            {"org_id", "o1"}, {"p_lead_id", "l3"}, {"p_status", status}, {"p_new_score", score}}));
  }
  EXPECT_EQ(backend.query("SELECT ai_score FROM networking_leads WHERE id = 'l3'")[0]["ai_score"],
            100);  // archived keeps the score it had

  backend.clear_requests();
  // Unlike the lead id, which arrives trimmed above, the status has to match exactly: a capital
  // letter or a leading blank is enough to refuse it before any request.
  for (const char* status : {"Replied", " new", ""}) {
    EXPECT_EQ(call("update_cloud_lead_status", {{"id", "l3"}, {"status", status}}),
              message_of("Ungültiger Lead-Status."));
  }
  EXPECT_TRUE(backend.requests().empty());
}

TEST_F(CloudNetworkingTest, ADraftIsComposedHereAndStoredOnceItsRowsAreTheOrganisations) {
  // The finished text is built on this side from template t1 and lead l1: [Name] becomes Anna, and
  // {platform} becomes TikTok from the stored tiktok. The backend receives the text and does no
  // filling of its own.
  const Json drafted =
      call("draft_cloud_outreach_message", {{"leadId", "l1"}, {"templateId", "t1"}});
  EXPECT_EQ(rpc_body("create_networking_draft_message"),
            (Json{{"org_id", "o1"},
                  {"p_lead_id", "l1"},
                  {"p_template_id", "t1"},
                  {"p_drafted_text", "Hey Anna auf TikTok"}}));
  ASSERT_EQ(drafted.size(), 8u) << drafted;
  EXPECT_EQ(drafted["draftedText"], "Hey Anna auf TikTok");
  EXPECT_EQ(drafted["status"], "drafted");
  EXPECT_EQ(drafted["approvedAt"], nullptr);
  EXPECT_EQ(drafted["markedSentAt"], nullptr);

  backend.clear_requests();
  EXPECT_EQ(call("draft_cloud_outreach_message", {{"leadId", "l1"}, {"templateId", "x"}}),
            message_of("Vorlage wurde nicht gefunden."));
  // Sent raw, this id would add a second id filter to the query. Encoded it is one odd id that no
  // template has, so the answer is the same as for a plain unknown id.
  EXPECT_EQ(call("draft_cloud_outreach_message", {{"leadId", "l1"}, {"templateId", "x&id=eq.y"}}),
            message_of("Vorlage wurde nicht gefunden."));
  EXPECT_EQ(to("/rest/v1/networking_outreach_templates").back().target,
            "/rest/v1/networking_outreach_templates?select=id,name,body,created_at,updated_at&"
            "organization_id=eq.o1&id=eq.x%26id%3Deq.y&limit=1");
  EXPECT_TRUE(to("/rest/v1/networking_leads").empty());  // the lead is read after the template
  // The template is found this time, so the lead's own check decides. A row of o2 gets the same
  // text as a missing one, which does not reveal that it exists.
  EXPECT_EQ(call("draft_cloud_outreach_message", {{"leadId", "x1"}, {"templateId", "t1"}}),
            message_of("Lead wurde nicht gefunden."));
  EXPECT_EQ(call("draft_cloud_outreach_message", {{"leadId", "l1"}, {"templateId", "tx"}}),
            message_of("Vorlage wurde nicht gefunden."));
  // The two are the seeded mx and the one draft from the start of the test, so none of the refused
  // calls stored anything.
  EXPECT_EQ(backend.query("SELECT count(*) AS n FROM networking_outreach_messages")[0]["n"], 2);
}

TEST_F(CloudNetworkingTest, AMessageMovesThroughItsStagesAndTheLeadIsContacted) {
  const std::string id =
      call("draft_cloud_outreach_message", {{"leadId", "l1"}, {"templateId", "t1"}})["id"];
  const Json approved = call("approve_cloud_outreach_message", {{"id", id}});
  EXPECT_EQ(approved["status"], "approved");
  EXPECT_TRUE(approved["approvedAt"].is_string());
  EXPECT_EQ(rpc_body("approve_networking_outreach_message"),
            (Json{{"org_id", "o1"}, {"p_message_id", id}}));
  const Json sent = call("mark_cloud_outreach_sent", {{"id", id}});
  EXPECT_EQ(sent["status"], "sent_manually");
  EXPECT_TRUE(sent["markedSentAt"].is_string());
  // Marking the message as sent also moves the lead: from new to contacted, from 40 to 25, with a
  // first contact time where there was none. The command's answer shows only the message, so the
  // lead is read from the database.
  const Json lead = backend.query("SELECT * FROM networking_leads WHERE id = 'l1'")[0];
  EXPECT_EQ(lead["status"], "contacted");
  EXPECT_EQ(lead["ai_score"], 25);
  EXPECT_TRUE(lead["first_contact_at"].is_string());

  // A handled message of the lead and template allows no further draft.
  EXPECT_EQ(call("draft_cloud_outreach_message", {{"leadId", "l1"}, {"templateId", "t1"}}),
            message_of(kUnexpected));
  // The block holds for a lead and template together: the same t1 can still be drafted for l2.
  const std::string other =
      call("draft_cloud_outreach_message", {{"leadId", "l2"}, {"templateId", "t1"}})["id"];
  // Skipping answers null on success, while approving and marking as sent return the changed
  // message.
  EXPECT_EQ(call("skip_cloud_outreach_message", {{"id", other}}), Json(nullptr));

  const Json listed = call("list_cloud_outreach_messages_for_lead", {{"leadId", "l1"}});
  // One message proves that the refused second draft left no row behind.
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0], sent);
  EXPECT_EQ(to("/rest/v1/networking_outreach_messages").back().target,
            "/rest/v1/networking_outreach_messages?select=id,lead_id,template_id,status,"
            "drafted_text,approved_at,marked_sent_at,created_at&organization_id=eq.o1&"
            "lead_id=eq.l1&order=created_at.asc,id.asc");
  // A skipped message is kept and stays in the lead's list under its new status.
  EXPECT_EQ(call("list_cloud_outreach_messages_for_lead", {{"leadId", "l2"}})[0]["status"],
            "skipped");
}

TEST_F(CloudNetworkingTest, AnotherOrganisationsRowsAreNeitherReadNorChanged) {
  const Json before = o2_rows();
  // The request carries o1 beside the foreign id, so the backend finds no such lead there and its
  // refusal reaches the user as the general text.
  EXPECT_EQ(call("update_cloud_lead_status", {{"id", "x1"}, {"status", "converted"}}),
            message_of(kUnexpected));
  for (const char* name : {"approve_cloud_outreach_message", "mark_cloud_outreach_sent",
                           "skip_cloud_outreach_message"}) {
    EXPECT_EQ(call(name, {{"id", "mx"}}), message_of(kUnexpected)) << name;
  }
  // Reading gives an empty list and no error, because the organisation and lead filters together
  // match nothing.
  EXPECT_EQ(call("list_cloud_outreach_messages_for_lead", {{"leadId", "x1"}}), Json::array());
  EXPECT_EQ(o2_rows(), before);

  // Naming o2 directly is refused by the backend whatever the client sends.
  httplib::Client client(backend.url());
  // These calls go past the commands with Olga's valid token, so the answers come from the
  // backend's own rules.
  const httplib::Headers headers{{"apikey", backend.publishable_key()},
                                 {"Authorization", "Bearer " + token}};
  const auto refused = client.Post("/rest/v1/rpc/skip_networking_outreach_message", headers,
                                   R"({"org_id":"o2","p_message_id":"mx"})", "application/json");
  // The result is false when no response arrived, so it must be checked before the status is read
  // through it.
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 403);
  const auto lead =
      client.Post("/rest/v1/rpc/create_networking_draft_message", headers,
                  R"({"org_id":"o1","p_lead_id":"x1","p_template_id":"t1","p_drafted_text":"x"})",
                  "application/json");
  ASSERT_TRUE(lead);
  // Olga may act for o1, so this is not the 403 above: the lead x1 is simply not found inside o1.
  EXPECT_EQ(lead->status, 404);
  EXPECT_EQ(o2_rows(), before);
}

}  // namespace
}  // namespace mirevast::networking
