// The hosted research function's client against the loopback backend: how its replies are read
// by status, what a 200 that reports a failure gives, and the reply's character set.

#include "domains/research/research_cloud.hpp"

#include <gtest/gtest.h>

#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/research_functions.hpp"

namespace mirevast::research {
namespace {

using Kind = ResearchError::Kind;

// Members are built in declaration order, and functions is initialised from backend, so backend
// has to stay declared above it. The constructor body runs after both, which is where the account
// is added and its access token taken from the session reply.
class ResearchCloudTest : public ::testing::Test {
 protected:
  ResearchCloudTest() {
    backend.add_user({.email = "rita@example.test", .password = "p"});
    token = backend.session_for("rita@example.test")["access_token"].get<std::string>();
  }

  // Builds the configuration afresh for each call. The functions address gets two extra slashes on
  // purpose: the target checked further down is still /functions/v1/research, so the client has to
  // drop trailing slashes before it appends the function's name.
  std::expected<std::vector<WebSearchResult>, ResearchError> search(
      std::string_view query = "q") const {
    return search_web_cloud(
        {true, backend.url(), backend.publishable_key(), backend.functions_url() + "//"}, token,
        query);
  }

  testing::HostedBackend backend;
  std::shared_ptr<testing::ResearchFunctions> functions =
      testing::ResearchFunctions::serve(backend);
  std::string token;
};

TEST_F(ResearchCloudTest, RepliesReadByStatus) {
  // The detail is the body's "error" text when the body is JSON that has one, otherwise the raw
  // body, even when empty. A 401 is the exception and carries no detail: {"error":"x"} gives an
  // empty string. A 201 is refused although its body would be a valid empty result, so only a 200
  // counts as success.
  const std::tuple<int, const char*, ResearchError> cases[] = {
      {401, R"({"error":"x"})", {Kind::session_expired, {}}},
      {403, R"({"error":"nope"})", {Kind::access_denied, "nope"}},
      {403, "verboten", {Kind::access_denied, "verboten"}},
      {403, "", {Kind::access_denied, ""}},
      {429, R"({"error":"slow"})", {Kind::unexpected, "slow"}},
      {503, "down", {Kind::unreachable, "down"}},
      {201, R"({"results":[]})", {Kind::unexpected, R"({"results":[]})"}},
      // A failure reported with a 200 is no empty result.
      {200, R"({"results":null,"error":"quota"})", {Kind::unexpected, "quota"}},
      {200, R"({"ok":false})", {Kind::unexpected, R"({"ok":false})"}},
  };
  for (const auto& [status, body, error] : cases) {
    functions->script("research", status, body);
    const auto answer = search();
    ASSERT_FALSE(answer) << status << " " << body;
    EXPECT_EQ(answer.error(), error) << status << " " << body;
  }
}

TEST_F(ResearchCloudTest, ResultsAreReadWholeOrNotAtAll) {
  // The unknown key "x" must not spoil the reply, and the absent publication date must come out as
  // an explicit null in the JSON below.
  functions->script("research", 200,
                    R"({"results":[{"url":"u","title":"t","snippet":"s"}],"x":1})");
  const auto one = search("  Steuer  ");
  ASSERT_TRUE(one);
  EXPECT_EQ(search_results_json(*one).dump(),
            R"([{"title":"t","url":"u","publishedDate":null,"snippet":"s"}])");
  // Exactly one request shows that the fixture's session_for leaves no entry of its own in this
  // list. The query arrives with its outer spaces, so the client doesn't trim it.
  const auto sent = backend.requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "/functions/v1/research");
  EXPECT_EQ(sent[0].body, R"({"query":"  Steuer  "})");
  EXPECT_EQ(sent[0].header("X-Mirevast-Client-Version"), "");

  // A missing, null or empty list is a successful search with no hits, and so is an "error" key
  // that holds null. Compare {"results":null,"error":"quota"} above, which fails. Each body is
  // fetched twice, so one scripted reply has to serve both searches.
  for (const char* body : {R"({})", R"({"results":null})", R"({"results":[],"error":null})"}) {
    functions->script("research", 200, body);
    ASSERT_TRUE(search()) << body;
    EXPECT_TRUE(search()->empty()) << body;
  }
  // One bad entry fails the whole reply instead of being skipped: a result without url, a repeated
  // key, text after the closing brace, and an object where the list belongs.
  for (const char* body :
       {R"({"results":[{"title":"t","snippet":"s"}]})", R"({"results":[],"results":[]})",
        R"({"results":[]} [])", R"({"results":{}})"}) {
    functions->script("research", 200, body);
    const auto answer = search();
    ASSERT_FALSE(answer) << body;
    EXPECT_TRUE(answer.error().detail.starts_with("malformed response: ")) << body;
  }
}

TEST_F(ResearchCloudTest, TheReplyIsDecodedByItsCharset) {
  // A server of its own lets the reply name its charset. The bytes FC, DF and E4 are ü, ß and ä in
  // ISO-8859-1 but are not valid UTF-8 in this text, so the client must convert them before it
  // reads the JSON.
  testing::LocalHttpServer latin1([](httplib::Server& server) {
    server.Post("/research", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(
          "{\"results\":[{\"url\":\"u\",\"title\":\"Gr\xfc\xdf\","
          "\"snippet\":\"\xe4\"}]}",
          "application/json; charset=ISO-8859-1");
    });
  });
  const auto answer = search_web_cloud({true, backend.url(), "key", latin1.url("")}, token, "q");
  ASSERT_TRUE(answer);
  EXPECT_EQ((*answer)[0].title, "Grüß");
  EXPECT_EQ((*answer)[0].snippet, "ä");
}

TEST_F(ResearchCloudTest, NothingIsSentWithoutAConnectionOrOverPlainHttpElsewhere) {
  // The functions address is usable here, so the blank backend address alone decides: two spaces
  // count as no address at all. The second call has a usable backend address but plain http to a
  // host other than the loopback one, which is reported as unreachable.
  EXPECT_EQ(search_web_cloud({true, "  ", "k", backend.functions_url()}, token, "q").error().kind,
            Kind::not_configured);
  EXPECT_EQ(search_web_cloud({true, backend.url(), "k", "http://search.example.test"}, token, "q")
                .error()
                .kind,
            Kind::unreachable);
  EXPECT_TRUE(backend.requests().empty());
}

}  // namespace
}  // namespace mirevast::research
