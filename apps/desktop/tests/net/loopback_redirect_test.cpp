// The sign-in listener: how a request line becomes a callback, the page the redirect gets, the
// refusal every other request gets while the wait goes on, and the ends of a wait (a cancelled
// or expired wait, a port that closes).

#include "net/loopback_redirect.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>
#include <string>

namespace mirevast::net {
namespace {

using std::chrono::steady_clock;

TEST(OAuthCallbackLine, TheQueryPairsAreDecodedByTheirExactKeys) {
  using Fields = std::tuple<std::optional<std::string>, std::optional<std::string>,
                            std::optional<std::string>>;
  const std::pair<std::string_view, Fields> cases[] = {
      {"GET /callback?code=abc&state=S1 HTTP/1.1\r\n", {"abc", "S1", std::nullopt}},
      {"GET /callback?code=a%2Bb+c&state=%zz%4 HTTP/1.1", {"a+b c", "%zz%4", std::nullopt}},
      {"GET /x?Code=1&STATE=2&code&error=access_denied HTTP/1.1",
       {std::nullopt, std::nullopt, "access_denied"}},
      {"GET /x?code=1&code=2 HTTP/1.1", {"2", std::nullopt, std::nullopt}},
      {"GET /favicon.ico HTTP/1.1", {std::nullopt, std::nullopt, std::nullopt}},
      {"GET", {std::nullopt, std::nullopt, std::nullopt}},
      {"", {std::nullopt, std::nullopt, std::nullopt}},
      {"GET\t/cb?error=%FF\u00a0HTTP/1.1", {std::nullopt, std::nullopt, "\xEF\xBF\xBD"}},
  };
  for (const auto& [line, fields] : cases) {
    const OAuthCallback callback = parse_oauth_callback_line(line);
    EXPECT_EQ(callback.code, std::get<0>(fields)) << line;
    EXPECT_EQ(callback.state, std::get<1>(fields)) << line;
    EXPECT_EQ(callback.error, std::get<2>(fields)) << line;
  }
}

TEST(OAuthCallbackLine, ThePageIsNeutralAndEndsWithTheConnection) {
  const std::string_view page = oauth_answer_page();
  EXPECT_TRUE(
      page.starts_with("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                       "Connection: close\r\n\r\n"));
  EXPECT_NE(page.find("Die Anmeldung wurde an Mirevast übergeben."), std::string_view::npos);
  EXPECT_EQ(page.find("verbunden"), std::string_view::npos);
  EXPECT_EQ(page.find("Content-Length"), std::string_view::npos);
  EXPECT_EQ(page.size(), 78u + 189u);
}

// Sends the bytes to the port, ends the sending side and reads the answer until the listener
// closes.
std::string send_request(std::uint16_t port, std::string_view bytes) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return "<refused>";
  }
  [[maybe_unused]] auto sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  ::shutdown(fd, SHUT_WR);
  std::string answer;
  char chunk[512];
  for (ssize_t n; (n = ::recv(fd, chunk, sizeof chunk, 0)) > 0;) {
    answer.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return answer;
}

TEST(OAuthCallbackLine, OnlyAGetOfTheCallbackPathIsTheRedirect) {
  const std::pair<std::string_view, bool> cases[] = {
      {"GET /callback?code=C&state=S HTTP/1.1\r\n", true},
      {"GET /callback HTTP/1.1\r\n", true},
      {"POST /callback?code=C HTTP/1.1\r\n", false},
      {"GET /favicon.ico HTTP/1.1\r\n", false},
      {"GET /callbackx?code=C HTTP/1.1\r\n", false},
      {"GET /Callback?code=C HTTP/1.1\r\n", false},
      {"get /callback?code=C HTTP/1.1\r\n", false},
      {"", false},
  };
  for (const auto& [line, redirect] : cases) {
    EXPECT_EQ(is_callback_request(line), redirect) << line;
  }
}

TEST(LoopbackListener, OneConnectionIsServedAndThePortCloses) {
  auto listener = LoopbackListener::bind();
  ASSERT_TRUE(listener) << listener.error();
  const std::uint16_t port = (*listener)->port();
  auto client = std::async(std::launch::async, [port] {
    return send_request(port, "GET /callback?code=C&state=S HTTP/1.1\r\nHost: x\r\n\r\n");
  });
  const auto callback =
      (*listener)->serve_until_callback(steady_clock::now() + std::chrono::seconds(10));
  ASSERT_TRUE(callback);
  EXPECT_EQ(*callback, (OAuthCallback{"C", "S", std::nullopt}));
  EXPECT_EQ(client.get(), oauth_answer_page());
  listener->reset();
  EXPECT_EQ(send_request(port, "GET / HTTP/1.1\r\n"), "<refused>");
}

TEST(LoopbackListener, WhatConnectsBeforeTheRedirectIsRefusedAndWaitedPast) {
  auto listener = LoopbackListener::bind();
  ASSERT_TRUE(listener) << listener.error();
  const std::uint16_t port = (*listener)->port();
  auto waiting = std::async(std::launch::async, [&] {
    return (*listener)->serve_until_callback(steady_clock::now() + std::chrono::seconds(30));
  });
  const std::string too_long = "GET /" + std::string(kLongestRequestLine, 'a') + " HTTP/1.1\r\n";
  // A port scan connects and closes at once: an empty request, refused like any other.
  EXPECT_TRUE(send_request(port, "").starts_with("HTTP/1.1 404 Not Found\r\n"));
  EXPECT_EQ(send_request(port, "GET /cb?code=\xff HTTP/1.1\r\n"), "");
  EXPECT_EQ(send_request(port, too_long), "");
  for (const char* line :
       {"GET /favicon.ico HTTP/1.1\r\n\r\n", "POST /callback?code=X&state=S HTTP/1.1\r\n\r\n",
        "GET /?code=X&state=S HTTP/1.1\r\n\r\n"}) {
    const std::string answer = send_request(port, line);
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 404 Not Found\r\n")) << line;
    EXPECT_NE(answer.find("Hier wartet nur die Rückkehr der Anmeldung."), std::string::npos);
  }
  EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
  EXPECT_EQ(send_request(port, "GET /callback?code=C&state=S HTTP/1.1\r\n\r\n"),
            oauth_answer_page());
  ASSERT_EQ(waiting.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_EQ(waiting.get(), (OAuthCallback{"C", "S", std::nullopt}));
}

TEST(LoopbackListener, ACancelledOrExpiredWaitEndsAtOnce) {
  auto listener = LoopbackListener::bind();
  ASSERT_TRUE(listener);
  auto started = steady_clock::now();
  EXPECT_FALSE((*listener)->serve_until_callback(started + std::chrono::milliseconds(200)));
  EXPECT_LT(steady_clock::now() - started, std::chrono::seconds(5));
  auto waiting = std::async(std::launch::async, [&] {
    return (*listener)->serve_until_callback(steady_clock::now() + std::chrono::seconds(60));
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  started = steady_clock::now();
  (*listener)->cancel();
  ASSERT_EQ(waiting.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_FALSE(waiting.get());
}

}  // namespace
}  // namespace mirevast::net
