// The one HTTP client against real servers on 127.0.0.1: requests and answers, time-outs,
// streamed bodies, redirects, connection failures, connection reuse across threads, and answers
// past their body limit (announced, chunked, endless).

#include "net/http_client.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "support/hosted/hosted_fault.hpp"
#include "support/local_http_server.hpp"

namespace mirevast::net {
namespace {

using namespace std::chrono_literals;
using mirevast::testing::LocalHttpServer;

void add_routes(httplib::Server& server) {
  const auto echo = [](const httplib::Request& req, httplib::Response& res) {
    res.status = 201;
    res.set_header("X-Echo-Method", req.method);
    res.set_content(req.get_header_value("X-Test") + "|" + req.body, "text/plain");
  };
  server.Get("/echo", echo);
  server.Post("/echo", echo);
  server.Put("/echo", echo);
  server.Patch("/echo", echo);
  server.Delete("/echo", echo);
  server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(1s);
    res.set_content("late", "text/plain");
  });
  server.Get("/stream", [](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/event-stream", [](std::size_t, httplib::DataSink& sink) {
      for (const char* piece : {"data: one\n\n", "data: two\n\n", "data: three\n\n"}) {
        sink.write(piece, std::strlen(piece));
        std::this_thread::sleep_for(50ms);
      }
      sink.done();
      return true;
    });
  });
  server.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("broken", "text/plain");
  });
  server.Get("/peer", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(std::to_string(req.remote_port), "text/plain");
  });
  // "n" bytes, with their length announced or in chunks of 1000.
  server.Get("/sized", [](const httplib::Request& req, httplib::Response& res) {
    const std::size_t n = std::stoul(req.get_param_value("n"));
    if (req.get_param_value("chunked") != "1") {
      res.set_content(std::string(n, 'x'), "text/plain");
      return;
    }
    res.set_chunked_content_provider(
        "text/plain", [n](std::size_t offset, httplib::DataSink& sink) {
          const std::string piece(std::min<std::size_t>(1000, n - offset), 'x');
          sink.write(piece.data(), piece.size());
          if (offset + piece.size() == n) {
            sink.done();
          }
          return true;
        });
  });
  server.Get("/endless", [](const httplib::Request& req, httplib::Response& res) {
    mirevast::testing::send_endless_body(res, 200, req.get_param_value("announced") == "1");
  });
  server.Post("/moved", [](const httplib::Request& req, httplib::Response& res) {
    res.status = std::stoi(req.get_param_value("status"));
    res.set_header("Location", req.get_param_value("to"));
  });
}

// Another origin: the same host on another port, counting what reaches it.
struct OtherOrigin {
  std::atomic<int> requests{0};
  std::string last_token;
  LocalHttpServer server{[this](httplib::Server& s) {
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
      ++requests;
      last_token = req.get_header_value("X-Test");
      res.set_content("elsewhere", "text/plain");
      return httplib::Server::HandlerResponse::Handled;
    });
  }};
};

class HttpClientTest : public ::testing::Test {
 protected:
  LocalHttpServer server{add_routes};
};

TEST_F(HttpClientTest, SendsMethodHeadersAndBodyAndReadsTheAnswer) {
  for (const char* method : {"GET", "POST", "PUT", "PATCH", "DELETE"}) {
    SCOPED_TRACE(method);
    HttpRequest request;
    request.method = method;
    request.url = server.url("/echo");
    request.headers = {{"X-Test", "hello"}};
    request.body =
        request.method == "GET" ? "" : std::string(2000, 'b');  // above curl's Expect size
    auto answer = general_http_client().send(request);
    ASSERT_TRUE(answer.has_value()) << answer.error().message;
    EXPECT_EQ(answer->status, 201);
    EXPECT_EQ(answer->header("x-echo-method"), std::optional<std::string_view>(method));
    EXPECT_EQ(answer->body, "hello|" + request.body);
  }
}

TEST_F(HttpClientTest, ARequestLongerThanItsTimeOutFailsAsTimeout) {
  HttpRequest request;
  request.url = server.url("/slow");
  request.timeout = 200ms;
  const auto started = std::chrono::steady_clock::now();
  auto answer = general_http_client().send(request);
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error().kind, HttpErrorKind::timeout);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 900ms);
}

TEST_F(HttpClientTest, AnOpenedBodyArrivesInPiecesInOrder) {
  HttpRequest request;
  request.url = server.url("/stream");
  auto stream = long_http_client().open(request);
  ASSERT_TRUE(stream.has_value()) << stream.error().message;
  EXPECT_EQ(stream->status(), 200);
  EXPECT_EQ(stream->header("content-type"), std::optional<std::string_view>("text/event-stream"));
  std::vector<std::string> pieces;
  while (true) {
    auto chunk = stream->next_chunk();
    ASSERT_TRUE(chunk.has_value()) << chunk.error().message;
    if (!*chunk) {
      break;
    }
    pieces.emplace_back(**chunk);
  }
  EXPECT_GE(pieces.size(), 2u);
  std::string joined;
  for (const auto& piece : pieces) {
    joined += piece;
  }
  EXPECT_EQ(joined, "data: one\n\ndata: two\n\ndata: three\n\n");
}

TEST_F(HttpClientTest, AReaderCanAbandonAStreamAndTheClientGoesOn) {
  HttpRequest request;
  request.url = server.url("/stream");
  {
    auto stream = long_http_client().open(request);
    ASSERT_TRUE(stream.has_value()) << stream.error().message;
    auto first = stream->next_chunk();
    ASSERT_TRUE(first.has_value() && first->has_value());
  }
  request.url = server.url("/fail");
  auto answer = long_http_client().send(request);
  ASSERT_TRUE(answer.has_value()) << answer.error().message;
  EXPECT_EQ(answer->status, 500);
  EXPECT_EQ(answer->body, "broken");
}

TEST_F(HttpClientTest, ConnectionsAreReusedAcrossThreads) {
  HttpRequest request;
  request.url = server.url("/peer");
  auto first = short_http_client().send(request);
  std::optional<std::expected<HttpResponse, HttpError>> second;
  std::thread([&] { second = short_http_client().send(request); }).join();
  ASSERT_TRUE(first.has_value() && second->has_value());
  EXPECT_EQ(first->body, (*second)->body);  // same client port: the same connection
}

TEST_F(HttpClientTest, ManyThreadsShareOneClient) {
  std::atomic<int> good{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 10; ++i) {
        HttpRequest request;
        request.method = "POST";
        request.url = server.url("/echo");
        request.body = std::to_string(t * 100 + i);
        auto answer = general_http_client().send(request);
        good += answer && answer->body == "|" + request.body;
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(good.load(), 80);
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyWhenAskedAndOnlyWithinTheOrigin) {
  OtherOrigin other;
  const auto moved = [&](int status, const std::string& to) {
    HttpRequest request;
    request.method = "POST";
    request.url = server.url("/moved?status=" + std::to_string(status) + "&to=" + to);
    request.headers = {{"X-Test", "secret"}};
    request.body = "client_secret=s";
    return request;
  };
  // Not asked: the redirect is the answer.
  auto answer = general_http_client().send(moved(307, server.url("/echo")));
  ASSERT_TRUE(answer.has_value()) << answer.error().message;
  EXPECT_EQ(answer->status, 307);

  // 307 within the origin keeps method, headers and body; 303 goes on as a GET without it.
  HttpRequest same = moved(307, server.url("/echo"));
  same.follow_redirects = true;
  answer = general_http_client().send(same);
  ASSERT_TRUE(answer.has_value()) << answer.error().message;
  EXPECT_EQ(answer->header("x-echo-method"), std::optional<std::string_view>("POST"));
  EXPECT_EQ(answer->body, "secret|client_secret=s");
  same = moved(303, server.url("/echo"));
  same.follow_redirects = true;
  answer = general_http_client().send(same);
  ASSERT_TRUE(answer.has_value()) << answer.error().message;
  EXPECT_EQ(answer->header("x-echo-method"), std::optional<std::string_view>("GET"));
  EXPECT_EQ(answer->body, "secret|");

  // Another port is another origin: nothing reaches it, the token least of all.
  for (int status : {301, 302, 303, 307, 308}) {
    HttpRequest elsewhere = moved(status, other.server.url("/steal"));
    elsewhere.follow_redirects = true;
    answer = general_http_client().send(elsewhere);
    ASSERT_FALSE(answer.has_value()) << status;
    EXPECT_EQ(answer.error().kind, HttpErrorKind::other);
  }
  EXPECT_EQ(other.requests.load(), 0);
  EXPECT_EQ(other.last_token, "");
}

TEST(HttpClient, LoopbackIsTheHostTheRequestWouldReach) {
  const std::pair<const char*, bool> cases[] = {
      {"http://127.0.0.1:8080/x", true},
      {"http://127.9.0.1/", true},
      {"https://localhost/", true},
      {"http://[::1]:3000/", true},
      {"http://LOCALHOST:1/", true},
      {"http://127.0.0.1:1@example.org/", false},
      {"http://localhost@example.org/", false},
      {"http://example.org/?next=http://127.0.0.1/", false},
      {"http://127.0.0.1.example.org/", false},
      {"http://localhost.example.org/", false},
      {"ftp://127.0.0.1/", false},
      {"127.0.0.1", false},
      {"", false},
  };
  for (const auto& [url, loopback] : cases) {
    EXPECT_EQ(is_loopback_url(url), loopback) << url;
  }
}

TEST(HttpClient, AClosedPortIsAConnectError) {
  HttpRequest request;
  request.url = "http://127.0.0.1:" + std::to_string(mirevast::testing::unused_local_port()) + "/";
  auto answer = short_http_client().send(request);
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error().kind, HttpErrorKind::connect);
}

TEST_F(HttpClientTest, AnAnswerPastItsBodyLimitFailsAsItArrives) {
  constexpr std::uint64_t kLimit = 100'000;
  struct Case {
    std::string path;
    bool fits;
  };
  const Case cases[] = {
      {"/sized?n=100000", true},
      {"/sized?n=100000&chunked=1", true},
      {"/sized?n=100001", false},            // refused on its announced length
      {"/sized?n=100001&chunked=1", false},  // announces nothing
      {"/endless?announced=1", false},       // 4 GiB
      {"/endless", false},
  };
  for (const Case& c : cases) {
    HttpRequest request;
    request.url = server.url(c.path);
    request.body_limit = kLimit;
    const auto started = std::chrono::steady_clock::now();
    auto answer = general_http_client().send(request);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << c.path;
    if (c.fits) {
      ASSERT_TRUE(answer) << c.path << ": " << answer.error().message;
      EXPECT_EQ(answer->body.size(), kLimit);
      continue;
    }
    ASSERT_FALSE(answer) << c.path;
    EXPECT_EQ(answer.error().kind, HttpErrorKind::too_large) << answer.error().message;
  }
  // A stream hands out what fits and then reports the excess once.
  HttpRequest endless;
  endless.url = server.url("/endless");
  endless.body_limit = kLimit;
  auto stream = general_http_client().open(endless);
  ASSERT_TRUE(stream);
  std::uint64_t received = 0;
  std::optional<HttpError> failure;
  while (!failure) {
    auto chunk = stream->next_chunk();
    if (!chunk) {
      failure = chunk.error();
    } else {
      ASSERT_TRUE(*chunk);
      received += (*chunk)->size();
    }
  }
  EXPECT_LE(received, kLimit);
  EXPECT_EQ(failure->kind, HttpErrorKind::too_large);
}

TEST(HttpClient, RefusesRequestsThatWouldInjectHeadersOrUseOtherSchemes) {
  std::vector<HttpRequest> requests(7);
  requests[0].url = "http://127.0.0.1:1/";
  requests[0].headers = {{"X-Token", "abc\r\nX-Evil: 1"}};
  requests[6].url = "http://127.0.0.1:1/";
  requests[6].secret_headers = {{"X-Token", "abc\r\nX-Evil: 1"}};
  requests[1].url = "http://127.0.0.1:1/";
  requests[1].headers = {{"X-Evil: 1\r\nX-Token", "abc"}};
  requests[2].url = "http://127.0.0.1:1/";
  requests[2].method = "GET / HTTP/1.1\r\n";
  requests[3].url = "file:///etc/passwd";
  // What a naive reader takes for the host is 127.0.0.1; libcurl would talk to example.org.
  requests[4].url = "http://127.0.0.1:1@example.org/";
  requests[5].url = "http://user:secret@127.0.0.1:1/";
  for (const auto& request : requests) {
    auto answer = general_http_client().send(request);
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error().kind, HttpErrorKind::other) << answer.error().message;
  }
}

TEST(HttpClient, EachClientHasItsTimeOuts) {
  EXPECT_EQ(long_http_client().timeouts(), (HttpTimeouts{10s, 180s, std::nullopt}));
  EXPECT_EQ(short_http_client().timeouts(), (HttpTimeouts{10s, 10s, std::nullopt}));
  EXPECT_EQ(general_http_client().timeouts(), (HttpTimeouts{10s, 60s, std::nullopt}));
  EXPECT_TRUE(general_http_client() == general_http_client());
  EXPECT_FALSE(long_http_client() == general_http_client());
}

}  // namespace
}  // namespace mirevast::net
