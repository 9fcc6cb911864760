// The administration client against the loopback backend's administration function: the
// request it sends, and how every status and body of the answer is read.

#include <gtest/gtest.h>

#include <chrono>

#include "domains/admin/admin_cloud.hpp"
#include "domains/admin/admin_error_commands.hpp"
#include "support/hosted/admin_functions.hpp"

namespace mirevast::admin {
namespace {

using namespace std::chrono_literals;

// Calls call_admin_function directly, with a real access token and a loopback backend whose
// administration function answers as each test dictates. One group of tests looks at the request
// that arrives, or at its absence when settings are blank. The others set a status, a body or a
// fault and check which value, error kind or display text comes back. Display texts are compared
// in full, so any part of a body that leaked into them would show.
constexpr const char* kOperator = "operator@example.test";

class AdminClientTest : public ::testing::Test {
 protected:
  AdminClientTest() {
    backend.add_user({.email = kOperator, .password = "passwort-operator"});
    // The session is made straight from the backend and leaves no recorded request, which is why a
    // test may expect a single one after its call.
    token = backend.session_for(kOperator)["access_token"].get<std::string>();
  }

  // Takes the settings as an argument so that a test can alter a copy; the shorter form below uses
  // the working ones and empty parameters.
  std::expected<Json, AdminError> call(std::string_view action, const Json& parameters,
                                       const cloud::CloudSettings& with) {
    return call_admin_function(with, token, action, parameters, client);
  }
  std::expected<Json, AdminError> call(std::string_view action) {
    return call(action, Json::object(), settings);
  }

  // Declared first because the members after it are built from its addresses and key.
  testing::HostedBackend backend;
  testing::AdminFunctions admin{backend};
  net::HttpClient client{net::HttpTimeouts{2s, 5s, std::nullopt}};
  cloud::CloudSettings settings{true, backend.url(), backend.publishable_key(),
                                backend.functions_url()};
  std::string token;
};

TEST_F(AdminClientTest, PostsTheParametersToTheActionUnderTheFunctionsAddress) {
  cloud::CloudSettings slashes = settings;
  // Trailing slashes must be dropped, or the target below would hold "v1////mirevast-admin".
  slashes.functions_base_url += "///";
  slashes.enabled = false;  // the switch is not looked at
  // The null offset has to arrive as null; leaving the key out would change the body compared at
  // the end.
  const Json parameters = Json::parse(R"({"offset":null,"limit":5})");
  ASSERT_TRUE(call("members", parameters, slashes));
  const auto requests = backend.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/functions/v1/mirevast-admin/members");
  EXPECT_EQ(requests[0].header("apikey"), backend.publishable_key());
  EXPECT_EQ(requests[0].header("Authorization"), "Bearer " + token);
  EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
  EXPECT_EQ(requests[0].body, parameters.dump());
}

TEST_F(AdminClientTest, ABlankSettingSendsNothing) {
  // Pointers to members let one loop blank each required setting in turn while the other two stay
  // valid.
  for (auto blank : {&cloud::CloudSettings::supabase_url, &cloud::CloudSettings::supabase_anon_key,
                     &cloud::CloudSettings::functions_base_url}) {
    cloud::CloudSettings incomplete = settings;
    // Whitespace alone counts as blank, so testing for an empty string would not be enough.
    incomplete.*blank = " \t";
    const auto answer = call("overview", Json::object(), incomplete);
    ASSERT_FALSE(answer);
    EXPECT_EQ(describe(answer.error()), "Cloud-Verbindung ist nicht konfiguriert.");
  }
  // Checked after all three rounds: the refusal comes before any connection is made.
  EXPECT_TRUE(backend.requests().empty());
}

TEST_F(AdminClientTest, NoAnswerIsUnreachableWithoutTheTransportText) {
  cloud::CloudSettings down = settings;
  // Nothing is expected to listen on port 1, so the connection fails at once and no status exists
  // to be read.
  down.functions_base_url = "http://127.0.0.1:1/functions/v1";
  const auto answer = call("overview", Json::object(), down);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().kind, AdminError::Kind::unreachable);
  EXPECT_EQ(describe(answer.error()), "Cloud nicht erreichbar. Bitte versuche es später erneut.");
}

// Every status of the answer, with the body's "reason" where the case keeps a text, never the
// body itself; a 200 answers its JSON value of any form.
TEST_F(AdminClientTest, EachStatusAndBodyGivesItsAnswer) {
  // Stands for an HTML error page of a gateway; none of it may show up in the display text.
  const std::string page = "<html><body><h1>502 Bad Gateway</h1></body></html>";
  // A set value means the call must succeed with it, and an empty one means it must fail with
  // text. A JSON null is a set value, so the "null" body counts as a success.
  struct Case {
    int status;
    std::string body;
    std::optional<Json> value;  // or else the display text
    std::string text;
  };
  // 400 and 404, 403, and 409 have a text of their own and append the reason if it is a non-empty
  // string: 409 with "x" gives "Aktion abgelehnt: x", while 403 with a null reason or a plain-text
  // body ends at the full stop. 401 drops its reason. 429 is treated like the 5xx outages, and 201
  // and 204 are unexpected although they are success codes.
  const Case cases[] = {
      {200, "null", Json(nullptr), ""},
      {200, R"( [1,{"b":2,"a":"ä"}] )", Json::parse(R"([1,{"b":2,"a":"ä"}])"), ""},
      {200, R"("nur Text")", Json("nur Text"), ""},
      {201, "{}", std::nullopt, "Unerwartete Antwort vom Cloud-Dienst."},
      {204, "", std::nullopt, "Unerwartete Antwort vom Cloud-Dienst."},
      {302, "anderswo", std::nullopt, "Unerwartete Antwort vom Cloud-Dienst."},
      {400, R"({"reason":"userId fehlt"})", std::nullopt, "Ungültige Anfrage: userId fehlt"},
      {401, R"({"reason":"token expired"})", std::nullopt, "Bitte melde dich erneut an."},
      {403, R"({"reason":"not_admin","extra":1})", std::nullopt, "Kein Admin-Zugriff: not_admin"},
      {403, "kein Operator", std::nullopt, "Kein Admin-Zugriff."},
      {403, "", std::nullopt, "Kein Admin-Zugriff."},
      {403, R"({"reason":null})", std::nullopt, "Kein Admin-Zugriff."},
      {404, R"({"reason":""})", std::nullopt, "Ungültige Anfrage."},
      {409, R"({"reason":"x"})", std::nullopt, "Aktion abgelehnt: x"},
      {418, R"({"reason":7})", std::nullopt, "Unerwartete Antwort vom Cloud-Dienst."},
      // What the service says of its outage goes to the log only.
      {429, R"({"reason":"slow down"})", std::nullopt,
       "Cloud nicht erreichbar. Bitte versuche es später erneut."},
      {500, R"({"reason":"boom"})", std::nullopt,
       "Cloud nicht erreichbar. Bitte versuche es später erneut."},
      {502, page, std::nullopt, "Cloud nicht erreichbar. Bitte versuche es später erneut."},
  };
  for (const Case& c : cases) {
    // Names the row in a failure message, since all cases share the same assertions.
    SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
    admin.set_reply("overview", c.status, c.body);
    const auto answer = call("overview");
    if (c.value) {
      ASSERT_TRUE(answer) << describe(answer.error());
      EXPECT_EQ(*answer, *c.value);
    } else {
      ASSERT_FALSE(answer);
      EXPECT_EQ(describe(answer.error()), c.text);
    }
  }
}

TEST_F(AdminClientTest, AnAnswerPastItsLimitIsTooLarge) {
  // The fault replaces the normal answer with an oversized body, so the size limit decides before
  // any JSON is read.
  backend.add_fault({.path_prefix = "/functions/v1/mirevast-admin/overview",
                     .action = testing::FaultAction::huge_body});
  const auto answer = call("overview");
  ASSERT_FALSE(answer);
  EXPECT_EQ(to_failure(answer.error()).message, "Die Antwort des Dienstes ist zu groß.");
}

TEST_F(AdminClientTest, A200ThatIsNotOneJsonValueIsMalformed) {
  // An empty body, a valid value with text after it, and an object cut off in the middle. The
  // second shows that a parsable beginning isn't enough: the body must be one JSON value and
  // nothing else.
  for (const std::string body : {"", "{} x", "{\"a\":"}) {
    admin.set_reply("overview", 200, body);
    const auto answer = call("overview");
    ASSERT_FALSE(answer) << body;
    EXPECT_EQ(answer.error().kind, AdminError::Kind::unexpected_response);
    EXPECT_EQ(describe(answer.error()), "Unerwartete Antwort vom Cloud-Dienst.");
  }
}

}  // namespace
}  // namespace mirevast::admin
