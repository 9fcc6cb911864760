// What the one client does besides sending once: a request that asks is tried again after what
// another try can mend, waiting at least what "Retry-After" asks, and a request that holds a
// secret goes nowhere a secret may not go.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

#include "net/http_client.hpp"
#include "net/retry.hpp"
#include "support/local_http_server.hpp"

namespace mirevast::net {
namespace {

using namespace std::chrono_literals;
using mirevast::testing::LocalHttpServer;
using Clock = std::chrono::steady_clock;

// Answers each request with the next of its statuses (the last one again once they run out),
// "Retry-After: <retry_after>" beside every status but 200 when one is given.
class StatusServer {
 public:
  StatusServer(std::vector<int> statuses, std::string retry_after = {})
      : statuses_(std::move(statuses)), retry_after_(std::move(retry_after)) {}

  std::string url() const { return server_.url("/"); }

  std::vector<Clock::time_point> arrivals() const {
    const std::lock_guard lock(mutex_);
    return arrivals_;
  }

 private:
  void answer(httplib::Response& response) {
    const std::lock_guard lock(mutex_);
    const std::size_t at = std::min(arrivals_.size(), statuses_.size() - 1);
    arrivals_.push_back(Clock::now());
    response.status = statuses_[at];
    if (response.status != 200 && !retry_after_.empty()) {
      response.set_header("Retry-After", retry_after_);
    }
    response.set_content(std::to_string(arrivals_.size()), "text/plain");
  }

  std::vector<int> statuses_;
  std::string retry_after_;
  mutable std::mutex mutex_;
  std::vector<Clock::time_point> arrivals_;
  LocalHttpServer server_{[this](httplib::Server& s) {
    s.Get("/", [this](const httplib::Request&, httplib::Response& res) { answer(res); });
  }};
};

HttpRequest retried(const std::string& url, int attempts = 3) {
  HttpRequest request;
  request.url = url;
  request.retry = {.attempts = attempts, .first_wait = 20ms};
  return request;
}

TEST(Retry, TransientStatusesAreTriedAgainWithGrowingWaitsAndEachAttemptIsTold) {
  const StatusServer server({503, 429, 200});
  HttpRequest request = retried(server.url());
  std::vector<std::pair<int, bool>> told;  // (status, retried)
  request.on_attempt = [&](const AttemptReport& report) {
    told.emplace_back(report.outcome ? report.outcome->status : 0, report.retried);
  };
  auto answer = general_http_client().send(request);
  ASSERT_TRUE(answer.has_value()) << answer.error().message;
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, "3");
  EXPECT_EQ(told, (std::vector<std::pair<int, bool>>{{503, true}, {429, true}, {200, false}}));
  const auto at = server.arrivals();
  ASSERT_EQ(at.size(), 3u);
  EXPECT_GE(at[1] - at[0], 20ms);
  EXPECT_GE(at[2] - at[1], 40ms);
}

TEST(Retry, OnlyWhatAnotherTryCanMendIsTriedAgainAndTheLastAnswerStands) {
  for (const int status : {400, 401, 404, 302}) {
    const StatusServer server({status, 200});
    auto answer = general_http_client().send(retried(server.url()));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->status, status);
    EXPECT_EQ(server.arrivals().size(), 1u) << status;
  }
  const StatusServer failing({500});
  auto answer = general_http_client().send(retried(failing.url()));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->status, 500);
  EXPECT_EQ(failing.arrivals().size(), 3u);

  const StatusServer once({503});
  EXPECT_EQ(general_http_client().send(retried(once.url(), 1))->status, 503);
  EXPECT_EQ(once.arrivals().size(), 1u);
}

TEST(Retry, RetryAfterIsWaitedForUnlessItAsksForTooLong) {
  const StatusServer asks({503, 200}, "1");
  auto answer = general_http_client().send(retried(asks.url()));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->status, 200);
  const auto at = asks.arrivals();
  ASSERT_EQ(at.size(), 2u);
  EXPECT_GE(at[1] - at[0], 1s);

  const StatusServer too_long({429, 200}, "3600");
  answer = general_http_client().send(retried(too_long.url()));
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->status, 429);
  EXPECT_EQ(too_long.arrivals().size(), 1u);
}

TEST(Retry, AFailedConnectionIsTriedAgainButARefusedRequestIsNot) {
  HttpRequest closed = retried("http://127.0.0.1:" + std::to_string(testing::unused_local_port()));
  int attempts = 0;
  closed.on_attempt = [&](const AttemptReport&) { ++attempts; };
  EXPECT_FALSE(general_http_client().send(closed).has_value());
  EXPECT_EQ(attempts, 3);

  HttpRequest refused = retried("http://example.invalid/");
  refused.secret_headers = {{"Authorization", "Bearer t"}};
  attempts = 0;
  refused.on_attempt = closed.on_attempt;
  EXPECT_FALSE(general_http_client().send(refused).has_value());
  EXPECT_EQ(attempts, 1);
}

TEST(Retry, WaitsGrowFromTheFirstAndTakeTheClocksMillisecondsAsJitter) {
  const RetryPolicy policy{.attempts = 3, .first_wait = 120ms, .jitter = 60ms};
  const auto at = [](long long ms) {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(ms));
  };
  EXPECT_EQ(retry_wait(policy, 0, at(1'700'000'000'059)), 179ms);
  EXPECT_EQ(retry_wait(policy, 1, at(1'700'000'000'359)), 359ms);
  EXPECT_EQ(retry_wait(policy, 0, at(-5)), 120ms);
  EXPECT_EQ(retry_wait({.first_wait = 400ms}, 1, at(1'700'000'000'999)), 800ms);
}

TEST(Retry, RetryAfterReadsSecondsAndHttpDates) {
  const auto now = std::chrono::sys_days{std::chrono::year{1994} / 11 / 6} + 8h + 49min;
  const struct {
    const char* value;
    std::optional<std::chrono::milliseconds> wait;
  } cases[] = {
      {"0", 0ms},
      {"120", 120s},
      {"99999999999999999999999", std::chrono::seconds(1'000'000'000)},
      {"Sun, 06 Nov 1994 08:49:37 GMT", 37s},
      {"Sun, 06 Nov 1994 08:00:00 GMT", 0ms},  // already past
      {"", std::nullopt},
      {"-5", std::nullopt},
      {"1.5", std::nullopt},
      {" 5", std::nullopt},
      {"Sunday, 06-Nov-94 08:49:37 GMT", std::nullopt},
      {"Sun, 31 Nov 1994 08:49:37 GMT", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(retry_after(c.value, now), c.wait) << c.value;
  }
}

// Each place a secret travels in, as this machine's server receives it.
TEST(SecretDestination, ARequestHoldingASecretGoesOnlyOverHttpsOrToThisMachine) {
  std::atomic<int> arrived{0};
  std::string received;
  const LocalHttpServer local([&](httplib::Server& s) {
    s.Post("/", [&](const httplib::Request& req, httplib::Response& res) {
      ++arrived;
      received = req.get_header_value("X-Key") + "|" + req.get_param_value("key") + "|" + req.body;
      res.set_content("ok", "text/plain");
    });
  });
  const struct {
    const char* name;
    void (*hold)(HttpRequest&);
    const char* received;
  } cases[] = {
      {"header",
       [](HttpRequest& r) {
         r.secret_headers = {{"X-Key", "k 1"}};
       },
       "k 1||"},
      {"query",
       [](HttpRequest& r) {
         r.secret_query = {{"key", "k&1"}};
       },
       "|k&1|"},
      {"body", [](HttpRequest& r) { r.secret_body = "k1"; }, "||k1"},
  };
  for (const auto& c : cases) {
    HttpRequest request;
    request.method = "POST";
    c.hold(request);
    request.url = local.url("/?page=2");
    arrived = 0;
    ASSERT_TRUE(general_http_client().send(request).has_value()) << c.name;
    EXPECT_EQ(arrived.load(), 1) << c.name;
    EXPECT_EQ(received, c.received) << c.name;

    for (const char* url : {"http://example.invalid/", "http://127.0.0.1.example.invalid/"}) {
      request.url = url;
      auto refused = general_http_client().send(request);
      ASSERT_FALSE(refused.has_value()) << c.name << " " << url;
      EXPECT_EQ(refused.error().cause, HttpCause::insecure_address) << c.name << " " << url;
    }
  }

  // Without a secret plain http may go elsewhere: 0.0.0.0 is no loopback address to the rule,
  // while the connection still ends on this machine, at a port nobody listens on.
  HttpRequest plain;
  plain.url = "http://0.0.0.0:" + std::to_string(testing::unused_local_port()) + "/";
  plain.headers = {{"X-Key", "not secret"}};
  auto unresolved = general_http_client().send(plain);
  ASSERT_FALSE(unresolved.has_value());
  EXPECT_NE(unresolved.error().cause, HttpCause::insecure_address);

  HttpRequest both;
  both.method = "POST";
  both.url = local.url("/");
  both.body = "a";
  both.secret_body = "b";
  arrived = 0;
  EXPECT_FALSE(general_http_client().send(both).has_value());
  EXPECT_EQ(arrived.load(), 0);
}

}  // namespace
}  // namespace mirevast::net
