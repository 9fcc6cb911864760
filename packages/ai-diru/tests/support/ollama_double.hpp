#pragma once
// A local Ollama server: /api/tags and /api/chat (newline-delimited JSON).

#include <nlohmann/json.hpp>

#include "support/scripted_server.hpp"

namespace mirevast::test {

// {"message":{"role":"assistant","content":<delta>},"done":false} per delta, then
// {"done":true,"prompt_eval_count":1,"eval_count":<number of deltas>}, each ending in "\n".
inline std::vector<std::string> delta_lines(const std::vector<std::string>& deltas) {
  std::vector<std::string> lines;
  for (const std::string& delta : deltas) {
    nlohmann::json line = {{"message", {{"role", "assistant"}, {"content", delta}}},
                           {"done", false}};
    lines.push_back(line.dump() + "\n");
  }
  nlohmann::json last = {{"done", true}, {"prompt_eval_count", 1}, {"eval_count", deltas.size()}};
  lines.push_back(last.dump() + "\n");
  return lines;
}

class OllamaDouble : public ScriptedServer {
 public:
  std::string base_url() const { return origin(); }

  void answer_tags(ScriptedReply reply) { script("GET", "/api/tags", std::move(reply)); }

  // Each chunk is sent as it stands: tests place the line breaks, and the chunk borders,
  // themselves.
  void answer_chat(std::vector<std::string> chunks, BodyEnd end = BodyEnd::complete) {
    script("POST", "/api/chat", {200, "application/x-ndjson", std::move(chunks), end});
  }
  // The answer as Ollama streams it: one line per delta, then the closing line with the
  // token counts; `after` between two lines.
  void answer_deltas(const std::vector<std::string>& deltas,
                     std::chrono::milliseconds after = std::chrono::milliseconds(0),
                     std::function<void(std::size_t)> before_line = nullptr) {
    ScriptedReply reply{200, "application/x-ndjson", delta_lines(deltas), BodyEnd::complete};
    reply.pause_between_chunks = after;
    reply.before_chunk = std::move(before_line);
    script("POST", "/api/chat", std::move(reply));
  }
  void refuse_chat(int status) { script("POST", "/api/chat", {status, "text/plain", {}, {}}); }
};

}  // namespace mirevast::test
