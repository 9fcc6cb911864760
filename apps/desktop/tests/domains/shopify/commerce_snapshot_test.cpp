// The chat's shop figures from the hosted snapshot function: how each answer reads (only a
// 200 with "ok" true is a snapshot, "NOT_LINKED" is nothing, a refusal keeps its reason or its
// status), the one request it is, and the chat's answer from it without a model.

#include "domains/shopify/commerce_snapshot.hpp"

#include <gtest/gtest.h>

#include "domains/routing/routed_answer.hpp"
#include "domains/shopify/shop_answer.hpp"
#include "support/hosted/commerce_functions.hpp"
#include "support/hosted/hosted_backend.hpp"

namespace mirevast::shopify {
namespace {

// Shared good answer. The chat test expects its 123450 cents as 1.234,50 €, and the unlisted
// member "extra" must not make the reading fail. The 404 case sends the same body to show that
// "ok" true counts only together with status 200.
constexpr std::string_view kSnapshot =
    R"({"ok":true,"snapshot":{"orderCount":12,"revenueCents":123450,"currencyCode":"EUR",)"
    R"("periodLabel":"letzte 30 Tage","extra":[1]}})";

TEST(CommerceSnapshot, EachAnswerReadsAsSnapshotNothingOrWhyNot) {
  // The outcome has two layers: it fails with a text, or it succeeds with an optional snapshot
  // that may be empty. Both layers are checked before the double dereference.
  const auto snapshot = read_snapshot_answer(200, kSnapshot);
  ASSERT_TRUE(snapshot && *snapshot);
  EXPECT_EQ((*snapshot)->order_count, 12);
  EXPECT_EQ((*snapshot)->period_label, "letzte 30 Tage");

  struct Case {
    int status;
    std::string body;
    std::optional<std::string> error;  // none: the outcome is nothing
  };
  // The bytes FF and FE never occur in valid UTF-8. They have to come through in the error text
  // unchanged.
  const std::string bad_utf8 = "\xff\xfe kaputt";
  // The reason code is matched by case: "NOT_LINKED" gives nothing, while "not_linked" is an error
  // carrying that word. A JSON refusal without a reason gives the body itself, a body that is not
  // JSON gives "HTTP 502: " and the body. At status 200 a missing "ok", a repeated key and a
  // fraction of a cent (1234.5) all count as malformed.
  const Case cases[] = {
      {200, R"({"ok":true})", std::nullopt},
      {200, R"({"ok":true,"snapshot":null})", std::nullopt},
      {200, R"({"ok":false,"reason":"NOT_LINKED"})", std::nullopt},
      {404, std::string(kSnapshot) + "", "{\"ok\":true"},
      {200, R"({"ok":false,"reason":"not_linked"})", "not_linked"},
      {200, R"({"ok":false})", R"({"ok":false})"},
      {200, R"({"snapshot":null})", "malformed response: "},
      {200, R"({"ok":true,"ok":true})", "malformed response: "},
      {200,
       R"({"ok":true,"snapshot":{"orderCount":1,"revenueCents":1234.5,)"
       R"("currencyCode":"EUR","periodLabel":"P"}})",
       "malformed response: "},
      {200, "<html>Bad Gateway</html>", "malformed response: "},
      {502, "<html>Bad Gateway</html>", "HTTP 502: <html>Bad Gateway</html>"},
      {500, std::string(300, 'x'), "HTTP 500: " + std::string(200, 'x')},
      {503, bad_utf8, "HTTP 503: " + bad_utf8},
  };
  for (const Case& c : cases) {
    const SnapshotOutcome outcome = read_snapshot_answer(c.status, c.body);
    if (!c.error) {
      // Nothing is a success whose inner optional is empty, so there is no error text to compare.
      EXPECT_TRUE(outcome && !*outcome) << c.body;
      continue;
    }
    ASSERT_FALSE(outcome) << c.body;
    // Compared as a prefix, so the table can leave out the detail that follows "malformed
    // response: ".
    EXPECT_TRUE(outcome.error().starts_with(*c.error)) << c.body << " → " << outcome.error();
  }
}

// Chat turns of a signed-in member of one organization. ask() routes a question with a reader that
// posts to the hosted backend, the function there answers with what the test scripted, and the
// backend records the request for the checks.
class SnapshotChatTest : public ::testing::Test {
 protected:
  SnapshotChatTest() {
    backend.add_organization("o1", "Erste GmbH");
    const std::string olga = backend.add_user({.email = "olga@example.test", .password = "p"});
    backend.add_membership(olga, "o1");
    token = backend.session_for("olga@example.test")["access_token"].get<std::string>();
    settings.supabase_url = backend.url();
    settings.supabase_anon_key = backend.publishable_key();
    // The extra slashes must vanish when the address is joined: the test below expects
    // "/functions/v1/shopify-commerce-snapshot" with single slashes.
    settings.functions_base_url = backend.functions_url() + "//";
  }

  routing::RoutedOutcome ask(std::string_view question) {
    // The reader is handed over as a callback, so the router decides whether a request is made at
    // all. It takes its address from settings, not from api_base, which points away from the
    // backend.
    return routing::route_turn(trace, {.content = question,
                                       .module = "chat",
                                       .access_token = token,
                                       .api_base = "http://127.0.0.1:9",
                                       .shop_answer = [this] {
                                         return read_shop_answer(trace, settings, token,
                                                                 net::general_http_client());
                                       }});
  }

  // Declared before function, which is built from it; members are destroyed in reverse order, so
  // the backend also outlives it.
  testing::HostedBackend backend;
  testing::CommerceSnapshotFunction function{backend};
  cloud::CloudSettings settings;
  std::string token;
  turn::TurnTraceIds trace = turn::start_turn_trace();
};

TEST_F(SnapshotChatTest, ASnapshotAnswersTheShopQuestionWithoutAModel) {
  function.script({200, std::string(kSnapshot)});
  const routing::RoutedOutcome outcome = ask("Wie hoch ist mein Umsatz?");
  ASSERT_TRUE(outcome.answer) << "went to the model";
  EXPECT_EQ(outcome.answer->text,
            "Insgesamt hattest du bisher 12 Bestellungen mit einem Gesamtumsatz von 1.234,50 € "
            "(letzte 30 Tage).");
  EXPECT_FALSE(outcome.shop_unavailable);
  const auto requests = backend.requests();
  // Stops the test here on another count, because the lines below index the first request.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/functions/v1/shopify-commerce-snapshot");
  EXPECT_EQ(requests[0].header("Authorization"), "Bearer " + token);
  // The body stays empty; the caller is identified by the bearer token in the header.
  EXPECT_EQ(requests[0].body, "");
  // The reader is asked for a shop question alone.
  EXPECT_FALSE(ask("Öffne bitte die Einstellungen").shop_unavailable);
  // Still the one request from the first question: the request to open the settings did not call
  // the reader.
  EXPECT_EQ(backend.requests().size(), 1u);
}

TEST_F(SnapshotChatTest, NoSnapshotSendsTheQuestionToTheModelMarkedUnavailable) {
  // The two scripted answers are used up in order, one per turn. The first reads as nothing and
  // the second as an error, yet both turns must end alike: no answer, and marked unavailable.
  function.script({200, R"({"ok":false,"reason":"NOT_LINKED"})"});
  function.script({500, "<html>kaputt</html>"});
  for (int i = 0; i < 2; ++i) {
    const routing::RoutedOutcome outcome = ask("Wie hoch ist mein Umsatz?");
    EXPECT_FALSE(outcome.answer);
    EXPECT_TRUE(outcome.shop_unavailable);
  }
  // A turn without a reader gets the same mark, and the request count stays at the two from the
  // loop.
  const routing::RoutedOutcome outside =
      routing::route_turn(trace, {.content = "Wie hoch ist mein Umsatz?",
                                  .module = "chat",
                                  .access_token = token,
                                  .api_base = "http://127.0.0.1:9"});
  EXPECT_TRUE(outside.shop_unavailable);
  EXPECT_EQ(backend.requests().size(), 2u);
}

}  // namespace
}  // namespace mirevast::shopify
