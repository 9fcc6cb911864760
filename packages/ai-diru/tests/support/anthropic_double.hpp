#pragma once
// The Anthropic API under /v1: /models and /messages (server-sent events with event names).

#include "support/scripted_server.hpp"

namespace mirevast::test {

class AnthropicDouble : public ScriptedServer {
 public:
  std::string base_url() const { return origin() + "/v1"; }

  void answer_models(ScriptedReply reply) { script("GET", "/v1/models", std::move(reply)); }

  void answer_messages(std::vector<std::string> chunks, BodyEnd end = BodyEnd::complete) {
    script("POST", "/v1/messages", {200, "text/event-stream", std::move(chunks), end});
  }
  void refuse_messages(int status, std::string body) {
    script("POST", "/v1/messages", {status, "application/json", {std::move(body)}, {}});
  }

  // One event whose data carries its type, as the service sends it.
  static std::string event(const std::string& type, const std::string& data) {
    return sse_event(data, type);
  }
};

}  // namespace mirevast::test
