/*
 * Serves scripted calendar answers over TLS and makes the process trust the server's own authority
 * while it runs. The handler looks up the answer for a path and logs the request under the mutex,
 * then works on a copy without it. A test therefore can change answers or read the log while a
 * slow answer is still under way.
 */
#include "support/feed_server.hpp"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "net/http_client.hpp"

namespace mirevast::testing {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> header_of(const httplib::Request& request, const char* name) {
  if (!request.has_header(name)) {
    // None keeps an absent header apart from one sent empty.
    return std::nullopt;
  }
  return request.get_header_value(name);
}

}  // namespace

FeedServer::FeedServer() : certificates_("feed", "IP:127.0.0.1") {
  auto tls = std::make_unique<httplib::SSLServer>(certificates_.certificate().c_str(),
                                                  certificates_.key().c_str());
  server_ = std::make_unique<LocalHttpServer>(
      [this](httplib::Server& s) {
        s.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
          serve(request, response);
        });
      },
      0, std::move(tls));
  // The call hands back the authority file set before, which the destructor puts back. Servers
  // whose lifetimes overlap must therefore end in reverse order of their start.
  trusted_before_ = net::trust_extra_ca_file(certificates_.ca_file().string());
}

FeedServer::~FeedServer() {
  // The server goes first, while the answers and the log its handler uses still exist.
  server_.reset();
  net::trust_extra_ca_file(trusted_before_);
}

void FeedServer::answer(const std::string& path, FeedAnswer answer) {
  const std::lock_guard lock(mutex_);
  answers_[path] = std::move(answer);
}

std::vector<FeedRequest> FeedServer::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

std::string FeedServer::url(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port()) + path;
}

void FeedServer::serve(const httplib::Request& request, httplib::Response& response) {
  FeedAnswer answer;
  {
    const std::lock_guard lock(mutex_);
    // Logged before the lookup, so requests for unknown paths, answered with 404, show up too.
    requests_.push_back({request.path, header_of(request, "If-None-Match"),
                         header_of(request, "If-Modified-Since")});
    const auto found = answers_.find(request.path);
    if (found == answers_.end()) {
      response.status = 404;
      return;
    }
    answer = found->second;
  }
  // Sleeps after the lock is released, so one stalled path does not hold up the others.
  std::this_thread::sleep_for(answer.stall);
  // A request without the header gives none, which does not equal a set etag, so it gets the full
  // answer. The match wins over the scripted status, redirect and body.
  if (answer.etag && header_of(request, "If-None-Match") == answer.etag) {
    response.status = 304;
    return;
  }
  response.status = answer.status;
  if (answer.etag) {
    response.set_header("ETag", *answer.etag);
  }
  if (answer.last_modified) {
    response.set_header("Last-Modified", *answer.last_modified);
  }
  if (answer.location) {
    response.set_header("Location", *answer.location);
  }
  if (answer.cut) {
    const std::string part = answer.body;
    // Announces twice the real length: a body of 10 bytes is declared as 20, the first call sends
    // 10, and the second, at offset 10, breaks off.
    response.set_content_provider(part.size() * 2, "text/calendar",
                                  [part](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    if (offset > 0) {
                                      return false;  // breaks the connection mid-body
                                    }
                                    sink.write(part.data(), part.size());
                                    return true;
                                  });
    return;
  }
  if (answer.huge > 0) {
    response.set_content_provider(
        answer.huge, "text/calendar", [](std::size_t, std::size_t length, httplib::DataSink& sink) {
          // At most 64 KiB per call, so the whole body is not held in memory. Of 100000 bytes, the
          // first call sends 65536 and the next the remaining 34464.
          const std::string block(std::min<std::size_t>(length, 65536), 'x');
          return sink.write(block.data(), block.size());
        });
    return;
  }
  response.set_content(answer.body, "text/calendar");
}

std::string feed_calendar(const std::vector<std::string>& events) {
  std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
  for (const std::string& event : events) {
    const auto first = event.find('|');
    // Only the first two bars separate fields; further ones stay in the summary. In
    // "feed-1|20300102T090000Z|Messe" they are at 6 and 23, so the start is the 16 characters from
    // 7.
    const auto second = event.find('|', first + 1);
    text += "BEGIN:VEVENT\r\nUID:" + event.substr(0, first) +
            "\r\nDTSTART:" + event.substr(first + 1, second - first - 1) +
            "\r\nSUMMARY:" + event.substr(second + 1) + "\r\nEND:VEVENT\r\n";
  }
  return text + "END:VCALENDAR\r\n";
}

}  // namespace mirevast::testing
