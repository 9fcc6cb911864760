#pragma once
// The OpenAI API under /v1: /models and /chat/completions (server-sent events).

#include "support/scripted_server.hpp"

namespace mirevast::test {

class OpenAiDouble : public ScriptedServer {
 public:
  std::string base_url() const { return origin() + "/v1"; }

  void answer_models(ScriptedReply reply) { script("GET", "/v1/models", std::move(reply)); }

  void answer_completions(std::vector<std::string> chunks, BodyEnd end = BodyEnd::complete) {
    script("POST", "/v1/chat/completions", {200, "text/event-stream", std::move(chunks), end});
  }
  void refuse_completions(int status, std::string body) {
    script("POST", "/v1/chat/completions", {status, "application/json", {std::move(body)}, {}});
  }
};

}  // namespace mirevast::test
