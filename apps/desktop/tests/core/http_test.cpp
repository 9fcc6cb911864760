// The shared HTTP clients against a real server on 127.0.0.1: requests and answers, time-outs,
// streamed bodies, connection failures, and connection reuse across threads.

#include "http.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "support/local_http_server.hpp"

namespace mirevast::http {
namespace {

using namespace std::chrono_literals;
using mirevast::testing::LocalHttpServer;

// The echo puts the method into a header and joins the X-Test header and the body with "|", so one
// answer proves that all three arrived. Without X-Test the text starts with "|".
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
  // Answers after a second, well past the 200 ms the time-out test allows.
  server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(1s);
    res.set_content("late", "text/plain");
  });
  server.Get("/stream", [](const httplib::Request&, httplib::Response& res) {
    // The pauses keep the three events from reaching the client as one block. done() ends the
    // body; without it the server would go on asking this provider for more.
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
  // Answers with the port the client connected from, which stays the same exactly as long as the
  // connection does.
  server.Get("/peer", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(std::to_string(req.remote_port), "text/plain");
  });
}

class HttpClientTest : public ::testing::Test {
 protected:
  // Each test gets a server of its own, started with these routes.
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
    // Looked up in lower case although the server sent "X-Echo-Method": header names match
    // regardless of case.
    EXPECT_EQ(answer->header("x-echo-method"), std::optional<std::string_view>(method));
    EXPECT_EQ(answer->body, "hello|" + request.body);
  }
}

TEST_F(HttpClientTest, ARequestLongerThanItsTimeOutFailsAsTimeout) {
  HttpRequest request;
  request.url = server.url("/slow");
  // The limit set on the request wins over the client's own, which is far longer.
  request.timeout = 200ms;
  const auto started = std::chrono::steady_clock::now();
  auto answer = general_http_client().send(request);
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error().kind, HttpErrorKind::timeout);
  // Below the second the server takes, so the client must have given up by itself and not only
  // noticed the delay once the answer was in.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 900ms);
}

TEST_F(HttpClientTest, StreamedBodyArrivesInPiecesInOrder) {
  std::vector<std::string> pieces;
  HttpRequest request;
  request.url = server.url("/stream");
  request.on_body = [&](std::string_view chunk) {
    pieces.emplace_back(chunk);
    return true;
  };
  auto answer = long_http_client().send(request);
  ASSERT_TRUE(answer.has_value()) << answer.error().message;
  EXPECT_EQ(answer->status, 200);
  EXPECT_TRUE(answer->body.empty());
  // Where the pieces are cut is up to the transport, so only the joined text is compared exactly.
  // Two or more calls show that the body was not held back until its end. The answer's own body
  // stays empty, since the receiver took it.
  EXPECT_GE(pieces.size(), 2u);
  std::string joined;
  for (const auto& piece : pieces) {
    joined += piece;
  }
  EXPECT_EQ(joined, "data: one\n\ndata: two\n\ndata: three\n\n");
}

TEST_F(HttpClientTest, ReceiverCanStopAStreamEarly) {
  int calls = 0;
  HttpRequest request;
  request.url = server.url("/stream");
  // ++calls < 1 is already false on the first call, so the receiver stops at the first piece.
  // Stopping counts as success and keeps the status, and the receiver is not called again.
  request.on_body = [&](std::string_view) { return ++calls < 1; };
  auto answer = long_http_client().send(request);
  ASSERT_TRUE(answer.has_value()) << answer.error().message;
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, AnErrorStatusKeepsItsBodyEvenWhenStreaming) {
  bool streamed = false;
  HttpRequest request;
  request.url = server.url("/fail");
  // The assignment both records the call and returns true. It must not run: the body of an error
  // status goes into the answer, where the caller can read the reason, and not to a receiver that
  // expects stream data.
  request.on_body = [&](std::string_view) { return streamed = true; };
  auto answer = general_http_client().send(request);
  ASSERT_TRUE(answer.has_value()) << answer.error().message;
  EXPECT_EQ(answer->status, 500);
  EXPECT_EQ(answer->body, "broken");
  EXPECT_FALSE(streamed);
}

TEST_F(HttpClientTest, ConnectionsAreReusedAcrossThreads) {
  HttpRequest request;
  request.url = server.url("/peer");
  auto first = short_http_client().send(request);
  std::optional<std::expected<HttpResponse, HttpError>> second;
  // The first request is finished before this thread starts, so its connection is free to be taken
  // over. The join makes the result ready to read below.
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
        // Every request has a body of its own, such as 307 for thread 3 and round 7, so an answer
        // handed to the wrong thread would not match. The threads only count, and the 8 times 10
        // hits are checked after the joins.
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

TEST(HttpClient, AClosedPortIsAConnectError) {
  HttpRequest request;
  // Nothing listens on that port, so the connection is refused at once and reported as connect,
  // not as a time-out.
  request.url = "http://127.0.0.1:" + std::to_string(mirevast::testing::unused_local_port()) + "/";
  auto answer = short_http_client().send(request);
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error().kind, HttpErrorKind::connect);
}

TEST(HttpClient, RefusesRequestsThatWouldInjectHeadersOrUseOtherSchemes) {
  // Line breaks in a header's value, in its name and in the method, then a scheme other than HTTP.
  // The kind must be other: a request that went as far as trying port 1 would normally end as a
  // connect error, as in the test above.
  std::vector<HttpRequest> requests(4);
  requests[0].url = "http://127.0.0.1:1/";
  requests[0].headers = {{"X-Token", "abc\r\nX-Evil: 1"}};
  requests[1].url = "http://127.0.0.1:1/";
  requests[1].headers = {{"X-Evil: 1\r\nX-Token", "abc"}};
  requests[2].url = "http://127.0.0.1:1/";
  requests[2].method = "GET / HTTP/1.1\r\n";
  requests[3].url = "file:///etc/passwd";
  for (const auto& request : requests) {
    auto answer = general_http_client().send(request);
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error().kind, HttpErrorKind::other) << answer.error().message;
  }
}

// The first limit is the same for all three clients, the second is what sets them apart. The
// shared client is the general one under another name.
TEST(HttpClient, EachClientHasItsTimeOuts) {
  EXPECT_EQ(long_http_client().timeouts(), (HttpTimeouts{10s, 180s}));
  EXPECT_EQ(short_http_client().timeouts(), (HttpTimeouts{10s, 10s}));
  EXPECT_EQ(general_http_client().timeouts(), (HttpTimeouts{10s, 60s}));
  EXPECT_TRUE(shared_http_client() == general_http_client());
  EXPECT_FALSE(long_http_client() == general_http_client());
}

}  // namespace
}  // namespace mirevast::http
