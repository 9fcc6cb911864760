// mirevast-feed-double: the TLS calendar feed double as a program of its own, for the browser
// tests. It serves a calendar of three events in the coming days at one path, prints the feed's
// address and the file of its certificate authority on one line, and serves until it is told
// to stop. Only the development programs trust that authority (MIREVAST_TEST_CA_FILE).

#include <fmt/chrono.h>
#include <fmt/core.h>

#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "support/feed_server.hpp"
#include "support/stand_alone.hpp"

namespace {

constexpr std::string_view kFeedDoubleHelp = R"(Usage: mirevast-feed-double [--path PATH]

Serves a calendar of three events in the coming days over TLS on 127.0.0.1 until
it receives SIGINT or SIGTERM, and prints "<feed address> <CA file>".

Options:
  --path PATH  the feed's path (default: /private/feed-token-0123456789abcdef/basic.ics)
  --help       this text
)";

std::string day_ahead(int days) {
  const auto day = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()) +
                   std::chrono::days(days);
  return fmt::format("{:%Y%m%d}T090000Z", day);
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = "/private/feed-token-0123456789abcdef/basic.ics";
  bool help = false;
  const bool read = mirevast::testing::read_options(
      argc, argv, help, [&](std::string_view name, std::string_view value) {
        if (name == "--path" && value.starts_with("/")) {
          path = std::string(value);
          return true;
        }
        return false;
      });
  if (!read || help) {
    (read ? std::cout : std::cerr) << kFeedDoubleHelp;
    return read ? 0 : 2;
  }
  try {
    mirevast::testing::StopSignals stop;
    mirevast::testing::FeedServer feeds;
    feeds.answer(path, {.body = mirevast::testing::feed_calendar(
                            {"feed-1|" + day_ahead(2) + "|Abgleich Steuerbüro",
                             "feed-2|" + day_ahead(3) + "|Lieferant anrufen",
                             "feed-3|" + day_ahead(4) + "|Messe"}),
                        .etag = "\"v1\""});
    std::cout << feeds.url(path) << " " << feeds.ca_file().string() << std::endl;
    stop.wait();
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "mirevast-feed-double: " << error.what() << "\n";
    return 1;
  }
}
