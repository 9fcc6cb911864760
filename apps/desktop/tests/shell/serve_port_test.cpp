// Serve mode started without a port keeps the one of its last such start while it is free, so
// that the page's origin, and what the browser keeps for it, survive a restart.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "support/serve_process.hpp"

namespace mirevast::testing {
namespace {

// A socket of another program listening on the port; -1 when it cannot.
int hold_port(std::uint16_t port) {
  const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
  const int yes = 1;  // the port may still be in TIME_WAIT from the last start
  ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(sock, 1) != 0) {
    ::close(sock);
    return -1;
  }
  return sock;
}

TEST(ServePort, AStartWithoutAPortKeepsTheLastOneWhileItIsFree) {
  TempProfile profile;
  std::uint16_t kept = 0;
  {
    ServeProcess first(profile, {});
    wait_until_answering(first);
    kept = first.port();
    EXPECT_EQ(first.note(), "");
  }
  {
    ServeProcess again(profile, {});
    EXPECT_EQ(again.port(), kept);
    EXPECT_EQ(again.note(), "");
  }
  {
    // Port 0 still asks for any port, and leaves the kept one as it was.
    ServeProcess any(profile, {"--port", "0"});
    EXPECT_NE(any.port(), kept);
    EXPECT_EQ(any.note(), "");
  }

  const int holder = hold_port(kept);
  ASSERT_GE(holder, 0);
  {
    ServeProcess moved(profile, {});
    wait_until_answering(moved);
    EXPECT_NE(moved.port(), kept);
    EXPECT_TRUE(moved.note().starts_with("  (Port " + std::to_string(kept) + " ist belegt"))
        << moved.note();
    kept = moved.port();
  }
  ::close(holder);
  ServeProcess after(profile, {});
  EXPECT_EQ(after.port(), kept);
}

}  // namespace
}  // namespace mirevast::testing
