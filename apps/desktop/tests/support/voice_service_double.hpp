#pragma once
// A loopback stand-in for the system's voice service: GET /api/voice/voices answers the slot
// list the test set, POST /api/voice/tts the status and body (a WAV file or an error object)
// the test set; every request is kept with its headers and body.

#include <httplib.h>

#include <mutex>
#include <string>
#include <vector>

#include "support/local_http_server.hpp"

namespace mirevast::testing {

class VoiceServiceDouble {
 public:
  struct Seen {
    std::string path;
    std::string authorization;  // the header as sent, empty when absent
    std::string body;
  };

  VoiceServiceDouble();

  std::string base_url() const { return server_.url(""); }
  void voices_answer(int status, std::string body);
  void speech_answer(int status, std::string body, std::string content_type = "audio/wav");
  std::vector<Seen> requests() const;

 private:
  struct Answer {
    int status = 200;
    std::string body;
    std::string content_type = "application/json";
  };

  void answer(const Answer& with, const httplib::Request& request, httplib::Response& response);

  mutable std::mutex mutex_;
  Answer voices_{200, R"({"slots":[]})"};
  Answer speech_{500, "{}"};
  std::vector<Seen> seen_;
  LocalHttpServer server_;
};

}  // namespace mirevast::testing
