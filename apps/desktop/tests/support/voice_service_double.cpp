/*
 * Serves two routes from prepared answers and records what was asked. The test sets answers and
 * reads the record on its own thread while answer() runs on a server thread, so one mutex guards
 * both.
 */
#include "support/voice_service_double.hpp"

namespace mirevast::testing {

VoiceServiceDouble::VoiceServiceDouble()
    : server_([this](httplib::Server& server) {
        server.Get("/api/voice/voices",
                   [this](const httplib::Request& request, httplib::Response& response) {
                     answer(voices_, request, response);
                   });
        server.Post("/api/voice/tts",
                    [this](const httplib::Request& request, httplib::Response& response) {
                      answer(speech_, request, response);
                    });
      }) {}

void VoiceServiceDouble::voices_answer(int status, std::string body) {
  const std::lock_guard lock(mutex_);
  voices_ = {status, std::move(body), "application/json"};
}

void VoiceServiceDouble::speech_answer(int status, std::string body, std::string content_type) {
  const std::lock_guard lock(mutex_);
  speech_ = {status, std::move(body), std::move(content_type)};
}

std::vector<VoiceServiceDouble::Seen> VoiceServiceDouble::requests() const {
  const std::lock_guard lock(mutex_);
  return seen_;
}

// The routes pass their answer by reference and it is read only once the lock is held, so a setter
// cannot change it halfway through a response. An answer is not used up: repeated requests get the
// same one until a setter replaces it.
void VoiceServiceDouble::answer(const Answer& with, const httplib::Request& request,
                                httplib::Response& response) {
  const std::lock_guard lock(mutex_);
  seen_.push_back({request.path, request.get_header_value("Authorization"), request.body});
  response.status = with.status;
  response.set_content(with.body, with.content_type);
}

}  // namespace mirevast::testing
