#pragma once
// A local Ollama server: /api/tags and /api/chat (newline-delimited JSON).

#include "support/scripted_server.hpp"

namespace mirevast::test {

class OllamaDouble : public ScriptedServer {
 public:
  std::string base_url() const { return origin(); }

  void answer_tags(ScriptedReply reply) { script("GET", "/api/tags", std::move(reply)); }

  // Each chunk is sent as it stands: tests place the line breaks, and the chunk borders,
  // themselves.
  void answer_chat(std::vector<std::string> chunks, BodyEnd end = BodyEnd::complete) {
    script("POST", "/api/chat", {200, "application/x-ndjson", std::move(chunks), end});
  }
  void refuse_chat(int status) { script("POST", "/api/chat", {status, "text/plain", {}, {}}); }
};

}  // namespace mirevast::test
