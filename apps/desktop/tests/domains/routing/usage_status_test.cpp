// The usage status from the loopback usage service: the request it sends (a bearer token, no
// user in the address), which failures are retried and how long it waits, and the payload's form.

#include "domains/routing/usage_status.hpp"

#include <gtest/gtest.h>

#include "support/usage_service.hpp"

namespace mirevast::routing {
namespace {

using testing::UsageServiceDouble;
using namespace std::chrono_literals;
using Kind = UsageReadError::Kind;

// Each test starts a scripted loopback service, reads the usage status through it, and then
// compares both the result and the recorded requests. The script lists the answers to give, while
// the recorded target, headers and arrival times show how often and how far apart the reader
// asked. The last test needs no service: it calls the parser, the serializer and the wait
// calculation directly. Error kinds matter throughout, because they separate a failure that was
// asked again from one that was final.
constexpr const char* kCritical =
    R"({"usagePercent":99.5,"remainingPercent":0.5,"state":"CRITICAL","windowId":"w-7"})";

// A client of its own per read, so no kept-alive connection holds the double open at its end.
net::HttpClient test_client() {
  return net::HttpClient({2s, 5s, std::nullopt});
}

std::expected<UsageStatusPayload, UsageReadError> read_from(const UsageServiceDouble& service) {
  // The token is fixed here, so the test of the Authorization header expects exactly this text
  // after "Bearer ".
  return read_usage_status({service.base_url(), "token-of-anna", test_client()});
}

TEST(UsageStatus, SendsTheTokenAndNoUserAndReadsThePayload) {
  const UsageServiceDouble service({{200, kCritical}});
  auto status = read_from(service);
  ASSERT_TRUE(status.has_value()) << describe(status.error());
  EXPECT_EQ(*status, (UsageStatusPayload{99.5, 0.5, "CRITICAL", "w-7"}));
  const auto seen = service.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].target, "/api/usage/status");
  EXPECT_EQ(seen[0].authorization, "Bearer token-of-anna");
  EXPECT_EQ(seen[0].client_version, "0.1.61");
}

TEST(UsageStatus, RetriesTransientFailuresTwiceWithGrowingWaits) {
  // One scripted 503 stands for every attempt: the read still ends as server_transient after the
  // first request and two retries.
  const UsageServiceDouble service({{503, ""}});
  auto status = read_from(service);
  ASSERT_FALSE(status.has_value());
  EXPECT_EQ(status.error().kind, Kind::server_transient);
  const auto seen = service.requests();
  ASSERT_EQ(seen.size(), 3u);
  // Only lower bounds are checked. The added clock-based amount and a slow machine can lengthen a
  // gap, so an upper bound would make the test flaky.
  EXPECT_GE(seen[1].at - seen[0].at, 120ms);
  EXPECT_GE(seen[2].at - seen[1].at, 240ms);

  const UsageServiceDouble recovers({{429, ""}, {200, kCritical}});
  EXPECT_TRUE(read_from(recovers).has_value());
  EXPECT_EQ(recovers.requests().size(), 2u);
}

TEST(UsageStatus, RefusalsAndBadBodiesAreAskedOnce) {
  const struct {
    UsageServiceDouble::Answer answer;
    Kind kind;
  } cases[] = {
      {{401, ""}, Kind::unauthorized},
      {{403, ""}, Kind::unauthorized},
      {{404, ""}, Kind::status},
      {{200, R"({"usagePercent":1,"remainingPercent":99,"state":"OK"})"}, Kind::malformed},
      {{200, std::string(kCritical) + " x"}, Kind::malformed},
      {{200, R"({"usagePercent":1,"usagePercent":2,"remainingPercent":99,"state":"OK",)"
             R"("windowId":"w"})"},
       Kind::malformed},
  };
  // A fresh service per case keeps the request count separate, so a retry in one case cannot hide
  // in another. Among the 200 answers, a missing windowId, text after the object and a repeated
  // usagePercent each make the whole body malformed.
  for (const auto& c : cases) {
    const UsageServiceDouble service({c.answer});
    auto status = read_from(service);
    ASSERT_FALSE(status.has_value()) << c.answer.body;
    EXPECT_EQ(status.error().kind, c.kind) << c.answer.status << " " << c.answer.body;
    EXPECT_EQ(service.requests().size(), 1u) << c.answer.status;
  }
}

TEST(UsageStatus, ABlankBaseAsksNothingAndAnUnreachableOneIsTransport) {
  auto blank = read_usage_status({"  \t", "token", test_client()});
  ASSERT_FALSE(blank.has_value());
  EXPECT_EQ(blank.error().kind, Kind::not_configured);

  const std::string unused = "http://127.0.0.1:" + std::to_string(testing::unused_local_port());
  auto unreachable = read_usage_status({unused, "token", test_client()});
  ASSERT_FALSE(unreachable.has_value());
  EXPECT_EQ(unreachable.error().kind, Kind::transport);
}

TEST(UsageStatus, PayloadFormsAndWaits) {
  auto whole = parse_usage_status(R"([12, 88, "HIGH", "w"])");
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(*whole, (UsageStatusPayload{12, 88, "HIGH", "w"}));
  // NaN has no JSON form and becomes null. The text is compared because NaN is unequal even to
  // itself.
  EXPECT_EQ(usage_status_json({std::nan(""), 50, "OK", "w"}).dump(),
            R"({"usagePercent":null,"remainingPercent":50.0,"state":"OK","windowId":"w"})");

  const auto at = [](long long ms) {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(ms));
  };
  // The wait is 120 ms for retry 0 or 240 ms for retry 1, plus an amount taken from the clock: 120
  // + 59 = 179, and 240 + 119 = 359. A time before the epoch adds nothing, leaving 120.
  EXPECT_EQ(usage_retry_wait(0, at(1'700'000'000'059)), 179ms);
  EXPECT_EQ(usage_retry_wait(1, at(1'700'000'000'359)), 359ms);
  EXPECT_EQ(usage_retry_wait(0, at(-5)), 120ms);
}

}  // namespace
}  // namespace mirevast::routing
