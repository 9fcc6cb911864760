#pragma once
// The Anthropic API under /v1: /models and /messages (server-sent events with event names).

#include <nlohmann/json.hpp>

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

  // A message that proposes calls: per call a tool_use block (id "toolu_<i>") whose input
  // arrives in two pieces, then the message's end.
  static std::vector<std::string> tool_call_events(
      const std::vector<std::pair<std::string, std::string>>& calls) {
    std::vector<std::string> events{event(
        "message_start", R"({"type":"message_start","message":{"usage":{"input_tokens":1}}})")};
    for (std::size_t index = 0; index < calls.size(); ++index) {
      const auto& [name, input] = calls[index];
      const std::size_t half = input.size() / 2;
      const nlohmann::json start = {{"type", "content_block_start"},
                                    {"index", index},
                                    {"content_block",
                                     {{"type", "tool_use"},
                                      {"id", "toolu_" + std::to_string(index)},
                                      {"name", name},
                                      {"input", nlohmann::json::object()}}}};
      events.push_back(event("content_block_start", start.dump()));
      for (const std::string& piece : {input.substr(0, half), input.substr(half)}) {
        const nlohmann::json delta = {
            {"type", "content_block_delta"},
            {"index", index},
            {"delta", {{"type", "input_json_delta"}, {"partial_json", piece}}}};
        events.push_back(event("content_block_delta", delta.dump()));
      }
      events.push_back(
          event("content_block_stop",
                nlohmann::json{{"type", "content_block_stop"}, {"index", index}}.dump()));
    }
    events.push_back(
        event("message_delta", R"({"type":"message_delta","usage":{"output_tokens":1}})"));
    events.push_back(event("message_stop", R"({"type":"message_stop"})"));
    return events;
  }

  // Each request gets the events of its round; the last for any round beyond.
  void answer_rounds(std::vector<std::vector<std::string>> rounds) {
    std::vector<ScriptedReply> replies;
    for (auto& events : rounds) {
      replies.push_back({200, "text/event-stream", std::move(events), BodyEnd::complete});
    }
    script_rounds("POST", "/v1/messages", std::move(replies));
  }
};

}  // namespace mirevast::test
