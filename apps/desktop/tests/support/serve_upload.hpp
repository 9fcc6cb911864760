#pragma once
// A file sent to a running serve program as the pages send it (the file's bytes as a JSON array
// of numbers, written straight into the text: a JSON library would take many times the file's
// size for the array), timed, with the program's resident memory before the call and at its
// peak during it.

#include <httplib.h>

#include <charconv>
#include <chrono>
#include <string>
#include <string_view>

#include "support/child_process.hpp"
#include "support/serve_process.hpp"

namespace mirevast::testing {

inline std::string upload_body(std::string_view file_name, std::string_view bytes) {
  std::string body = R"({"fileName":")" + std::string(file_name) + R"(","bytes":[)";
  body.reserve(body.size() + 4 * bytes.size() + 2);
  char digits[4];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) {
      body.push_back(',');
    }
    auto end = std::to_chars(digits, digits + 3, static_cast<unsigned char>(bytes[i])).ptr;
    body.append(digits, end);
  }
  return body + "]}";
}

// The same body written as it is sent, so that the sender never holds its hundreds of
// megabytes: `bytes` go out as their numbers, a piece at a time.
inline httplib::Result post_upload(httplib::Client& client, const httplib::Headers& headers,
                                   const std::string& path, std::string_view file_name,
                                   std::string_view bytes) {
  const std::string head = R"({"fileName":")" + std::string(file_name) + R"(","bytes":[)";
  const std::string tail = "]}";
  std::size_t length = head.size() + tail.size() + (bytes.empty() ? 0 : bytes.size() - 1);
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    length += value >= 100 ? 3 : value >= 10 ? 2 : 1;
  }
  std::size_t next = 0;  // the next byte to write
  std::string piece;
  return client.Post(
      path, headers, length,
      [&](std::size_t offset, std::size_t, httplib::DataSink& sink) {
        piece.clear();
        if (offset == 0) {
          piece = head;
        }
        char digits[4];
        for (; next < bytes.size() && piece.size() < 64 * 1024; ++next) {
          if (next > 0) {
            piece.push_back(',');
          }
          piece.append(
              digits,
              std::to_chars(digits, digits + 3, static_cast<unsigned char>(bytes[next])).ptr);
        }
        if (next == bytes.size() && offset + piece.size() + tail.size() == length) {
          piece += tail;
        }
        return sink.write(piece.data(), piece.size());
      },
      "application/json");
}

struct TimedUpload {
  bool answered = false;  // with HTTP 200
  std::string answer;
  double wall_s = 0;
  std::size_t rss_before_kib = 0;
  std::size_t rss_peak_kib = 0;
  // The kernel's own high-water mark of the call, which no sampling misses.
  std::size_t high_water_kib = 0;
};

// A minutes-long answer is allowed: the figure, not a time-out, should tell a slow call. One
// call at a time: the high-water mark is the whole program's.
inline TimedUpload timed_upload(ServeProcess& served, const std::string& body,
                                std::chrono::minutes timeout,
                                std::string_view command = "add_document") {
  httplib::Client client = loopback_client(served.port());
  client.set_read_timeout(timeout);
  client.set_write_timeout(timeout);
  const httplib::Headers auth{{"Authorization", "Bearer " + served.token()}};
  TimedUpload timed;
  reset_peak_resident(served.pid());
  timed.rss_before_kib = resident_kib(served.pid());
  ResidentPeak peak(served.pid());
  const auto start = std::chrono::steady_clock::now();
  auto res = client.Post("/ipc/" + std::string(command), auth, body, "application/json");
  timed.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  timed.rss_peak_kib = peak.kib();
  timed.high_water_kib = peak_resident_kib(served.pid());
  timed.answered = res && res->status == 200;
  timed.answer = res ? res->body : std::string();
  return timed;
}

}  // namespace mirevast::testing
