// What a test can observe and break on the stand-in: the log of requests as they arrived, and
// faults ordered per method and path prefix, for some requests or for all.

#include <gtest/gtest.h>

#include <chrono>

#include "hosted/hosted_fixture.hpp"
#include "support/hosted/seed.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;

// These tests order faults on the loopback backend, send real HTTP requests through the fixture's
// client, and compare both the answers and the backend's request log. A fault is held by the
// backend object and has to be added before the request it should hit. status_of reduces an
// exchange to one number, with -1 standing for a connection that gave no answer, so broken and
// refused requests can be compared in the same way. GoogleTest builds a new fixture for each test,
// so faults and log entries do not carry over.
class HostedFaults : public HostedFixture {
 protected:
  int status_of(const std::string& method, const std::string& target) {
    // Methods other than GET carry an empty JSON object, because send sets a body and its content
    // type just for non-empty text.
    const auto answer = send_as(kAlice, method, target, method == "GET" ? "" : "{}");
    return answer ? answer->status : -1;
  }
};

TEST_F(HostedFaults, TheLogKeepsEveryRequestAsSentInOrder) {
  // The token comes straight from the backend object and not over HTTP, so signing in adds no
  // entry to the log counted below.
  const std::string token = token_of(kAlice);
  send("GET", "/rest/v1/organizations?select=id&name=eq.Alpha%20GmbH", token, "",
       {{"Prefer", "count=exact"}});
  send("POST", "/rest/v1/rpc/anything", token, R"({"a":1})");
  send("POST", "/auth/v1/recover", "", R"({"email":"x@example.test"})");

  const auto requests = backend.requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].method, "GET");
  // The %20 survives because the fixture turns the client's URL encoding off; path() then cuts the
  // target at the question mark.
  EXPECT_EQ(requests[0].target, "/rest/v1/organizations?select=id&name=eq.Alpha%20GmbH");
  EXPECT_EQ(requests[0].path(), "/rest/v1/organizations");
  // The header was sent as "Prefer" and is found as "prefer", so the lookup ignores case.
  EXPECT_EQ(requests[0].header("prefer"), "count=exact");
  EXPECT_EQ(requests[0].header("Authorization"), "Bearer " + token);
  EXPECT_EQ(requests[0].header("apikey"), backend.publishable_key());
  EXPECT_EQ(requests[0].header("REMOTE_ADDR"), "");  // only what the client sent
  EXPECT_EQ(requests[1].body, R"({"a":1})");
  EXPECT_EQ(requests[2].path(), "/auth/v1/recover");
  // The empty token made send leave the header out, and a missing header reads as an empty string.
  EXPECT_EQ(requests[2].header("Authorization"), "");

  backend.clear_requests();
  EXPECT_TRUE(backend.requests().empty());
}

TEST_F(HostedFaults, AnAnswerFaultHitsItsMethodAndPrefixForTheNextRequests) {
  // The prefix is plain text and may end inside a word: "/rest/v1/organ" covers both organizations
  // and organization_members, and the two requests use up one shared count.
  backend.add_fault({.method = "GET",
                     .path_prefix = "/rest/v1/organ",
                     .status = 503,
                     .body = R"({"message":"wartung"})",
                     .times = 2});
  const auto first = send_as(kAlice, "GET", "/rest/v1/organizations");
  EXPECT_EQ(first->status, 503);
  EXPECT_EQ(first->body, R"({"message":"wartung"})");
  EXPECT_EQ(status_of("GET", "/rest/v1/organization_members"), 503);
  EXPECT_EQ(status_of("GET", "/rest/v1/organizations"), 200);  // two were ordered

  // Without a method the fault is not tied to GET or POST.
  backend.add_fault({.path_prefix = "/rest/v1/rpc/", .status = 500});
  EXPECT_EQ(status_of("POST", "/rest/v1/rpc/one"), 500);
  EXPECT_EQ(status_of("POST", "/rest/v1/rpc/two"), 500);  // no count: every request
  EXPECT_EQ(status_of("GET", "/rest/v1/organizations"), 200);
  backend.clear_faults();
  // With the fault gone the same call gets 404, so the 500 before came from the fault and not from
  // a handler.
  EXPECT_EQ(status_of("POST", "/rest/v1/rpc/one"), 404);
  // Three GETs under the first fault, two POSTs and a GET under the second, and one POST after
  // clearing make 7.
  EXPECT_EQ(backend.requests().size(), 7u);  // faulted requests are logged too
}

TEST_F(HostedFaults, ADelayWaitsAndThenServesAsUsual) {
  backend.add_fault(
      {.path_prefix = "/rest/v1/", .action = FaultAction::delay, .delay = 300ms, .times = 1});
  const auto start = std::chrono::steady_clock::now();
  const auto answer = send_as(kAlice, "GET", "/rest/v1/organizations?select=name");
  // Just the lower bound is checked, since a busy machine may take longer; the steady clock cannot
  // jump when the system time is set.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(body_of(answer), Json::parse(R"([{"name":"Alpha GmbH"}])"));
}

TEST_F(HostedFaults, ACutBodyEndsTheConnectionEarly) {
  backend.add_fault({.path_prefix = "/rest/v1/organizations", .action = FaultAction::cut_body});
  const auto answer = send_as(kAlice, "GET", "/rest/v1/organizations");
  EXPECT_FALSE(answer);
  // Error::Read means that the connection stood and the failure came while reading the response,
  // unlike a refused connection.
  EXPECT_EQ(answer.error(), httplib::Error::Read);
}

TEST_F(HostedFaults, MalformedJsonIsAnsweredWithTheGivenStatus) {
  // No status is given here, so the 200 expected below is the one a fault has by default.
  backend.add_fault({.path_prefix = "/auth/v1/token", .action = FaultAction::malformed_json});
  const auto answer = send("POST", "/auth/v1/token?grant_type=password", "",
                           R"({"email":"alice@example.test","password":"passwort-alice"})");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  // With exceptions switched off, parse marks broken text as discarded instead of throwing, which
  // is what the test looks for.
  EXPECT_TRUE(Json::parse(answer->body, nullptr, false).is_discarded());
}

// The stand-alone program takes its faults from the seed: the second matching request is cut.
TEST_F(HostedFaults, ASeedOrdersFaultsAndRefusesAnUnknownAction) {
  apply_seed(backend, Json{{"faults",
                            {{{"method", "GET"},
                              {"path_prefix", "/rest/v1/organizations"},
                              {"action", "cut_body"},
                              {"skip", 1},
                              {"times", 1}}}}});
  // Skip 1 lets the first request through, times 1 cuts the second, and the third finds the fault
  // used up: 200, -1, 200.
  EXPECT_EQ(status_of("GET", "/rest/v1/organizations"), 200);
  EXPECT_EQ(status_of("GET", "/rest/v1/organizations"), -1);
  EXPECT_EQ(status_of("GET", "/rest/v1/organizations"), 200);

  EXPECT_THROW(
      apply_seed(backend, Json{{"faults", {{{"path_prefix", "/"}, {"action", "explode"}}}}}),
      std::invalid_argument);
}

}  // namespace
}  // namespace mirevast::testing
