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

void run_openssl(const std::string& command) {
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
    throw std::runtime_error("openssl failed: " + command);
  }
}

// A CA and a leaf for 127.0.0.1 signed by it, valid for two days.
void make_certificates(const fs::path& folder) {
  const std::string f = folder.string();
  const std::string ec = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  run_openssl("openssl req -x509 " + ec + " -days 2 -subj /CN=Feed-Test-CA -keyout " + f +
              "/ca.key -out " + f + "/ca.pem");
  run_openssl("openssl req " + ec + " -subj /CN=127.0.0.1 -keyout " + f + "/leaf.key -out " + f +
              "/leaf.csr");
  std::ofstream(folder / "leaf.ext") << "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n";
  run_openssl("openssl x509 -req -days 2 -in " + f + "/leaf.csr -CA " + f + "/ca.pem -CAkey " + f +
              "/ca.key -CAcreateserial -extfile " + f + "/leaf.ext -out " + f + "/leaf.pem");
}

fs::path fresh_folder() {
  static std::atomic<int> made = 0;
  const fs::path folder = fs::temp_directory_path() / ("mirevast-feed-" + std::to_string(getpid()) +
                                                       "-" + std::to_string(made++));
  fs::create_directories(folder);
  return folder;
}

std::optional<std::string> header_of(const httplib::Request& request, const char* name) {
  if (!request.has_header(name)) {
    return std::nullopt;
  }
  return request.get_header_value(name);
}

}  // namespace

FeedServer::FeedServer() : folder_(fresh_folder()), ca_file_(folder_ / "ca.pem") {
  make_certificates(folder_);
  auto tls = std::make_unique<httplib::SSLServer>((folder_ / "leaf.pem").c_str(),
                                                  (folder_ / "leaf.key").c_str());
  server_ = std::make_unique<LocalHttpServer>(
      [this](httplib::Server& s) {
        s.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
          serve(request, response);
        });
      },
      0, std::move(tls));
  net::trust_extra_ca_file(ca_file_.string());
}

FeedServer::~FeedServer() {
  server_.reset();
  net::trust_extra_ca_file("");
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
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
    requests_.push_back({request.path, header_of(request, "If-None-Match"),
                         header_of(request, "If-Modified-Since")});
    const auto found = answers_.find(request.path);
    if (found == answers_.end()) {
      response.status = 404;
      return;
    }
    answer = found->second;
  }
  std::this_thread::sleep_for(answer.stall);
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
    const auto second = event.find('|', first + 1);
    text += "BEGIN:VEVENT\r\nUID:" + event.substr(0, first) +
            "\r\nDTSTART:" + event.substr(first + 1, second - first - 1) +
            "\r\nSUMMARY:" + event.substr(second + 1) + "\r\nEND:VEVENT\r\n";
  }
  return text + "END:VCALENDAR\r\n";
}

}  // namespace mirevast::testing
