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

// A proposed call: the tool's name and its arguments.
struct ScriptedCall {
  std::string name;
  nlohmann::json arguments = nlohmann::json::object();
};

// One line with the calls (and the text before them), then the closing line.
inline std::vector<std::string> tool_call_lines(const std::vector<ScriptedCall>& calls,
                                                const std::string& text = "") {
  nlohmann::json entries = nlohmann::json::array();
  for (const ScriptedCall& call : calls) {
    entries.push_back({{"function", {{"name", call.name}, {"arguments", call.arguments}}}});
  }
  nlohmann::json line = {
      {"message", {{"role", "assistant"}, {"content", text}, {"tool_calls", entries}}},
      {"done", false}};
  nlohmann::json last = {{"done", true}, {"prompt_eval_count", 1}, {"eval_count", 1}};
  return {line.dump() + "\n", last.dump() + "\n"};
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
  // A conversation with tools: each request gets the reply of its round (the number of
  // assistant entries it holds), the last one for any round beyond.
  void answer_rounds(std::vector<std::vector<std::string>> rounds) {
    std::vector<ScriptedReply> replies;
    for (auto& lines : rounds) {
      replies.push_back({200, "application/x-ndjson", std::move(lines), BodyEnd::complete});
    }
    script_rounds("POST", "/api/chat", std::move(replies));
  }
  void refuse_chat(int status) { script("POST", "/api/chat", {status, "text/plain", {}, {}}); }
};

}  // namespace mirevast::test
