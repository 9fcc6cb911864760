// The program's own HTTP client against the stand-in, so that what libcurl puts on the wire
// (header spelling, kept-alive connections, bodies) meets the backend as the cloud code sends it.

#include <gtest/gtest.h>

#include <chrono>

#include "hosted/hosted_fixture.hpp"
#include "net/http_client.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;

// Sends requests through net::HttpClient to the fixture's backend and checks statuses, headers and
// bodies as the client reports them. The constructor fills a table with thirty rows of org-a,
// enough for a second page that is not full. request() sets the address and the headers that
// identify the caller, and the tests add the rest before client.send(). A broken transfer comes
// back as an error value instead of an answer.
class HostedWithProgramClient : public HostedFixture {
 protected:
  HostedWithProgramClient() {
    backend.execute("CREATE TABLE leads (id INTEGER PRIMARY KEY, organization_id TEXT, name TEXT)");
    // SQLite numbers these rows from 1 up, which the id expected in the last test relies on.
    for (int i = 0; i < 30; ++i) {
      backend.query("INSERT INTO leads (organization_id, name) VALUES ('org-a', ?)",
                    {"Lead " + std::to_string(i)});
    }
  }

  net::HttpRequest request(const std::string& method, const std::string& path) {
    net::HttpRequest request;
    request.method = method;
    request.url = backend.url() + path;
    request.headers = {{"apikey", backend.publishable_key()},
                       {"Authorization", "Bearer " + token_}};
    return request;
  }

  net::HttpClient client{net::HttpTimeouts{2s, 5s, std::nullopt}};
  std::string token_ = token_of(kAlice);
};

TEST_F(HostedWithProgramClient, PagedReadsAndWritesArriveAsSent) {
  // Positions run from 0 to 29, so 25-49 is cut to 25-29. None of the three ranges covers the
  // whole list, hence 206 in each round.
  for (const auto& [range, content_range] :
       {std::pair{"0-24", "0-24/30"}, std::pair{"25-49", "25-29/30"}, std::pair{"0-0", "0-0/30"}}) {
    auto page = request("GET", "/rest/v1/leads?select=id,name&organization_id=eq.org-a&order=id");
    page.headers.push_back({"Prefer", "count=exact"});
    page.headers.push_back({"Range-Unit", "items"});
    page.headers.push_back({"Range", range});
    const auto answer = client.send(page);
    ASSERT_TRUE(answer) << answer.error().message;
    EXPECT_EQ(answer->status, 206) << range;
    EXPECT_EQ(answer->header("Content-Range"), content_range);
  }
  auto insert = request("POST", "/rest/v1/leads?select=name");
  insert.headers.push_back({"Content-Type", "application/json"});
  insert.headers.push_back({"Prefer", "return=representation"});
  insert.body = R"({"organization_id":"org-a","name":"Neu"})";
  const auto created = client.send(insert);
  ASSERT_TRUE(created) << created.error().message;
  EXPECT_EQ(created->status, 201);
  EXPECT_EQ(created->body, R"([{"name":"Neu"}])");
}

TEST_F(HostedWithProgramClient, HostedFunctionsAnswerUnderTheFunctionsAddress) {
  backend.on_function("shopify-customer-session-revoke", [](const HostedCall& call) {
    return HostedReply{200, Json{{"revoked", call.user->id}}.dump()};
  });
  net::HttpRequest revoke = request("POST", "");
  // Functions have a base address of their own, so the address from request() is replaced while
  // its headers stay.
  revoke.url = backend.functions_url() + "/shopify-customer-session-revoke";
  const auto answer = client.send(revoke);
  ASSERT_TRUE(answer) << answer.error().message;
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(Json::parse(answer->body)["revoked"], alice_id);
}

TEST_F(HostedWithProgramClient, ABodyCutShortIsATransportFailure) {
  // With times = 1 the fault hits just the first request; the second shows that the same client
  // can go on after a broken transfer.
  backend.add_fault({.path_prefix = "/rest/v1/leads", .action = FaultAction::cut_body, .times = 1});
  const auto cut = client.send(request("GET", "/rest/v1/leads?select=id"));
  // The part that did arrive must not pass for a complete answer.
  EXPECT_FALSE(cut);
  const auto next = client.send(request("GET", "/rest/v1/leads?select=id&limit=1"));
  ASSERT_TRUE(next) << next.error().message;
  EXPECT_EQ(next->body, R"([{"id":1}])");
}

}  // namespace
}  // namespace mirevast::testing
