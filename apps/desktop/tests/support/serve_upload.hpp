#pragma once
// add_document through a running serve program, as the documents view sends it (the file's
// bytes as a JSON array of numbers, written straight into the text: a JSON library would take
// many times the file's size for the array), timed, with the program's resident memory before
// the call and at its peak during it.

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

struct TimedUpload {
  bool answered = false;  // with HTTP 200
  std::string answer;
  double wall_s = 0;
  std::size_t rss_before_kib = 0;
  std::size_t rss_peak_kib = 0;
};

// A minutes-long answer is allowed: the figure, not a time-out, should tell a slow call.
inline TimedUpload timed_upload(ServeProcess& served, const std::string& body,
                                std::chrono::minutes timeout) {
  httplib::Client client = loopback_client(served.port());
  client.set_read_timeout(timeout);
  const httplib::Headers auth{{"Authorization", "Bearer " + served.token()}};
  TimedUpload timed;
  timed.rss_before_kib = resident_kib(served.pid());
  ResidentPeak peak(served.pid());
  const auto start = std::chrono::steady_clock::now();
  auto res = client.Post("/ipc/add_document", auth, body, "application/json");
  timed.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  timed.rss_peak_kib = peak.kib();
  timed.answered = res && res->status == 200;
  timed.answer = res ? res->body : std::string();
  return timed;
}

}  // namespace mirevast::testing
