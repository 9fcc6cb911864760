// The operator check, the forwarding commands' parameter objects and answers, their refusals
// of wrong arguments, and the failure texts with their correlation reference.

#include <gtest/gtest.h>

#include <set>

#include "domains/admin/admin_fixture.hpp"

namespace mirevast::admin {
namespace {

// The operator answer comes from the status alone: 200 gives true and 403 gives a plain false,
// while other statuses become failures. Unlike the texts of the forwarding commands, these
// failures carry no reference.
TEST_F(AdminCommandsTest, OperatorCheckAnswersByTheOverviewsStatus) {
  struct Case {
    bool signed_in;
    int status;
    Json expected;
  };
  // The signed-out row has a backend ready to answer 200, so its false can only come from the
  // missing session.
  const Case cases[] = {
      {false, 200, false},
      {true, 200, true},
      {true, 403, false},
      {true, 401, failure_of("Bitte melde dich erneut an.")},
      {true, 409, failure_of("Aktion abgelehnt: nein")},  // no reference
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + (c.signed_in ? " signed in" : " signed out"));
    if (!c.signed_in) {
      // Each row puts its own session state in place, because the state left by the row before
      // would otherwise carry over. The fixture starts signed in, so the first row has to remove
      // that session.
      sign_out();
    } else {
      store_session_of(kOperator);
    }
    // The 200 body is null, so the expected true cannot have been read from the body. The reason
    // "nein" is sent with every other status but shows up only in the text for 409.
    admin.set_reply("overview", c.status, c.status == 200 ? "null" : R"({"reason":"nein"})");
    // The backend's list of requests grows over the rows, so each row compares with the count
    // before its call: one more when signed in, none when signed out.
    const std::size_t before = admin.received().size();
    EXPECT_EQ(commands.call("is_mirevast_admin"), c.expected);
    EXPECT_EQ(admin.received().size(), before + (c.signed_in ? 1u : 0u));
  }
  EXPECT_EQ(admin.received("overview").back().body, "{}");
}

// Every member always sent, in byte order; absent texts and numbers null, absent flags false;
// values byte for byte; arguments a command does not take are not sent.
TEST_F(AdminCommandsTest, EachCommandSendsItsParameterObject) {
  // The body is kept as text and not as Json, so that the order of members, the spacing and the
  // digits of numbers are compared too.
  struct Case {
    std::string command;
    Json args;
    std::string action;
    std::string body;
  };
  // An explicit null flag counts as an absent one and becomes false. Nothing is trimmed or
  // range-checked on the way: "  ", an empty userId, limit 0 and offset -5 go out as given, and
  // the largest signed 64-bit number keeps all its digits. Reactivation takes no reasonCode, so
  // the one passed in is dropped.
  const Case cases[] = {
      {"admin_suspend_member",
       {{"userId", "u1"}, {"reasonCode", "abuse"}},
       "suspend",
       R"({"acknowledgeSelf":false,"reasonCode":"abuse","reasonNote":null,"userId":"u1"})"},
      {"admin_suspend_member",
       {{"userId", "u1"},
        {"reasonCode", "abuse"},
        {"acknowledgeSelf", nullptr},
        {"reasonNote", "  "}},
       "suspend",
       R"({"acknowledgeSelf":false,"reasonCode":"abuse","reasonNote":"  ","userId":"u1"})"},
      {"admin_reactivate_member",
       {{"userId", "u1"}, {"reasonCode", "ignored"}},
       "reactivate",
       R"({"reasonNote":null,"userId":"u1"})"},
      {"admin_revoke_sessions",
       {{"userId", "u1"}, {"reasonCode", "lost"}, {"reasonNote", "Ä"}, {"acknowledgeSelf", true}},
       "revoke-sessions",
       R"({"acknowledgeSelf":true,"reasonCode":"lost","reasonNote":"Ä","userId":"u1"})"},
      {"admin_emergency_disconnect",
       {{"userId", "u1"}, {"reasonCode", "breach"}, {"confirmation", ""}},
       "emergency-disconnect",
       R"({"acknowledgeSelf":false,"confirmation":"","reasonCode":"breach","reasonNote":null,"userId":"u1"})"},
      {"admin_disconnect_integration",
       {{"userId", "u1"}, {"provider", "shopify"}, {"reasonCode", "x"}},
       "disconnect-integration",
       R"({"provider":"shopify","reasonCode":"x","reasonNote":null,"userId":"u1"})"},
      {"admin_overview", Json::object(), "overview", "{}"},
      {"admin_list_members", Json::object(), "members",
       R"({"connection":null,"limit":null,"newOnly":false,"offset":null,"search":null,"sort":null,"status":null})"},
      {"admin_list_members",
       {{"search", ""},
        {"status", "Active"},
        {"newOnly", nullptr},
        {"limit", 0},
        {"offset", -5},
        {"sort", " name "},
        {"connection", "shop"}},
       "members",
       R"({"connection":"shop","limit":0,"newOnly":false,"offset":-5,"search":"","sort":" name ","status":"Active"})"},
      {"admin_list_members",
       {{"newOnly", true}, {"limit", 9223372036854775807}},
       "members",
       R"({"connection":null,"limit":9223372036854775807,"newOnly":true,"offset":null,"search":null,"sort":null,"status":null})"},
      {"admin_get_member", {{"userId", ""}}, "member", R"({"userId":""})"},
      {"admin_audit_log", Json::object(), "audit",
       R"({"action":null,"actorEmail":null,"limit":null,"offset":null,"result":null,"since":null,"targetEmail":null,"until":null})"},
      {"admin_audit_log",
       {{"actorEmail", "a@example.test"}, {"until", "2025-01-01"}, {"limit", 25}, {"offset", 50}},
       "audit",
       R"({"action":null,"actorEmail":"a@example.test","limit":25,"offset":50,"result":null,"since":null,"targetEmail":null,"until":"2025-01-01"})"},
  };
  // Every row expects an answer naming its action. Only audit needs that answer set here; the
  // others rely on what the backend's function gives without a set reply.
  admin.set_reply("audit", 200, R"({"action":"audit"})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + " " + c.args.dump());
    const std::size_t before = admin.received().size();
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // comma inside the braces.
    EXPECT_EQ(commands.call(c.command, c.args), (Json{{"action", c.action}}));
    const auto received = admin.received();
    // This has to stop the test on a mismatch, since back() on an empty list is undefined. It also
    // shows that one command makes exactly one request.
    ASSERT_EQ(received.size(), before + 1);
    EXPECT_EQ(received.back().action, c.action);
    EXPECT_EQ(received.back().body, c.body);
  }
}

// The answers are compared as text, because a comparison of parsed values could miss a changed
// member order or spacing. The bodies cover null, an array and an object whose members are not in
// byte order.
TEST_F(AdminCommandsTest, AnswersOfAnyFormPassThroughUnchanged) {
  for (const std::string body : {"null", R"([1,"zwei",{"z":1,"a":2}])", R"({"cut":3,"b":[]})"}) {
    admin.set_reply("emergency-disconnect", 200, body);
    EXPECT_EQ(commands.text("admin_emergency_disconnect",
                            {{"userId", "u1"}, {"reasonCode", "r"}, {"confirmation", "TRENNEN"}}),
              body);
  }
}

// A refusal is a bare string, not the object with a message that a failed action gives. The
// operator is signed in throughout, so the refusals are due to the arguments and not to the
// session.
TEST_F(AdminCommandsTest, WrongArgumentsAreRefusedBeforeAnyRequest) {
  struct Case {
    std::string command;
    Json args;
    std::string refusal;
  };
  // For a required text, null and absence both count as missing, while the empty string is
  // accepted elsewhere in these tests. The limit 18446744073709551615 is a whole number but
  // exceeds the signed 64-bit range, so it gets the range text and not the type text. The flag
  // rows show that neither "yes" nor 1 is taken for true.
  const Case cases[] = {
      {"admin_emergency_disconnect",
       {{"userId", "u1"}, {"reasonCode", "breach"}},
       "„confirmation“ fehlt."},
      {"admin_revoke_sessions", {{"userId", "u1"}}, "„reasonCode“ fehlt."},
      {"admin_get_member", {{"userId", nullptr}}, "„userId“ fehlt."},
      {"admin_get_member", {{"userId", 7}}, "„userId“ muss ein Text sein."},
      {"admin_list_members", {{"limit", "5"}}, "„limit“ muss eine ganze Zahl sein."},
      {"admin_list_members", {{"offset", 1.5}}, "„offset“ muss eine ganze Zahl sein."},
      {"admin_list_members",
       {{"limit", 18446744073709551615u}},
       "„limit“ liegt außerhalb des erlaubten Bereichs."},
      {"admin_list_members", {{"newOnly", "yes"}}, "„newOnly“ muss wahr oder falsch sein."},
      {"admin_suspend_member",
       {{"userId", "u1"}, {"reasonCode", "r"}, {"acknowledgeSelf", 1}},
       "„acknowledgeSelf“ muss wahr oder falsch sein."},
      {"admin_export_audit_log", {{"since", 20250101}}, "„since“ muss ein Text sein."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command + " " + c.args.dump());
    const Json refused = commands.call(c.command, c.args);
    ASSERT_TRUE(refused.is_string()) << refused.dump();
    EXPECT_EQ(refused, c.refusal);
  }
  // The list is never cleared between rows, so one check at the end covers all of them.
  EXPECT_TRUE(admin.received().empty());
}

// The export is among the commands because it has its own paging path, and it too must stop before
// its first page. The exact comparison also shows that this failure carries no reference.
TEST_F(AdminCommandsTest, SignedOutEveryActionAsksForASignInAndSendsNothing) {
  sign_out();
  for (const auto& [command, args] :
       {std::pair<std::string, Json>{"admin_overview", Json::object()},
        {"admin_get_member", {{"userId", "u1"}}},
        {"admin_audit_log", Json::object()},
        {"admin_export_audit_log", Json::object()}}) {
    EXPECT_EQ(commands.call(command, args),
              failure_of("Bitte melde dich an, um Mirevast zu nutzen."))
        << command;
  }
  EXPECT_TRUE(admin.received().empty());
}

// The backend's reason ends up inside the text, followed by sixteen lowercase hex digits in
// brackets. Two identical calls must differ in those digits, so the set ends with two members.
TEST_F(AdminCommandsTest, AFailedActionShowsItsTextWithAFreshReference) {
  admin.set_reply("emergency-disconnect", 409, R"({"reason":"x"})");
  const Json args = {{"userId", "u1"}, {"reasonCode", "r"}, {"confirmation", "c"}};
  std::set<std::string> references;
  for (int i = 0; i < 2; ++i) {
    const Json failure = commands.call("admin_emergency_disconnect", args);
    // The pattern is anchored at both ends, so nothing may stand before the text or after the
    // reference. The default "" makes an absent message fail the match.
    EXPECT_TRUE(std::regex_match(failure.value("message", ""),
                                 std::regex(R"(^Aktion abgelehnt: x \(MV-[0-9a-f]{16}\)$)")))
        << failure;
    EXPECT_FALSE(failure.contains("code"));
    references.insert(reference_of(failure));
  }
  EXPECT_EQ(references.size(), 2u) << "each call draws its own id";
}

// The same blank setting: an action's text carries the reference, the operator check's not.
TEST_F(AdminCommandsTest, AMissingFunctionsAddressIsNotConfigured) {
  {
    // The inner block ends the connection's lifetime before any command runs, so the test does not
    // hold it while the commands work on the same database.
    auto connection = live.pool().acquire();
    ASSERT_TRUE(connection);
    // The last setting is two spaces, not an empty text, so blanks have to count as not
    // configured. The other values are usable, which leaves this one as the cause of the failure.
    ASSERT_TRUE(cloud::store_cloud_settings(
        connection->get(), {true, backend.url(), backend.publishable_key(), "  "}));
  }
  const Json failure = commands.call("admin_overview");
  EXPECT_TRUE(
      failure.value("message", "").starts_with("Cloud-Verbindung ist nicht konfiguriert. (MV-"))
      << failure;
  // The prefix check above ends at "(MV-"; this one also demands the sixteen digits and the
  // closing bracket at the end of the text.
  EXPECT_FALSE(reference_of(failure).empty());
  EXPECT_EQ(commands.call("is_mirevast_admin"),
            failure_of("Cloud-Verbindung ist nicht konfiguriert."));
  EXPECT_TRUE(admin.received().empty());
}

}  // namespace
}  // namespace mirevast::admin
