#pragma once
// The OpenAI API under /v1: /models and /chat/completions (server-sent events).

#include <nlohmann/json.hpp>

#include "support/scripted_server.hpp"

namespace mirevast::test {

// The events of an answer that proposes calls the way the service streams them: the first
// fragment of each call with its id and name, its arguments in two pieces, the finish reason,
// the usage and "[DONE]". Call i gets the id "call_<i>".
inline std::vector<std::string> openai_tool_call_events(
    const std::vector<std::pair<std::string, std::string>>& calls) {
  std::vector<std::string> events;
  for (std::size_t index = 0; index < calls.size(); ++index) {
    const auto& [name, arguments] = calls[index];
    const std::size_t half = arguments.size() / 2;
    const auto fragment = [&](nlohmann::json function, bool first) {
      nlohmann::json call = {{"index", index}, {"function", std::move(function)}};
      if (first) {
        call["id"] = "call_" + std::to_string(index);
        call["type"] = "function";
      }
      const nlohmann::json delta = {{"tool_calls", nlohmann::json::array({call})}};
      const nlohmann::json choice = {{"delta", delta}};
      return sse_event(nlohmann::json{{"choices", nlohmann::json::array({choice})}}.dump());
    };
    events.push_back(fragment({{"name", name}, {"arguments", arguments.substr(0, half)}}, true));
    events.push_back(fragment({{"arguments", arguments.substr(half)}}, false));
  }
  events.push_back(sse_event(R"({"choices":[{"delta":{},"finish_reason":"tool_calls"}]})"));
  events.push_back(
      sse_event(R"({"choices":[],"usage":{"prompt_tokens":1,"completion_tokens":1}})") +
      sse_event("[DONE]"));
  return events;
}

class OpenAiDouble : public ScriptedServer {
 public:
  std::string base_url() const { return origin() + "/v1"; }

  void answer_models(ScriptedReply reply) { script("GET", "/v1/models", std::move(reply)); }

  void answer_completions(std::vector<std::string> chunks, BodyEnd end = BodyEnd::complete) {
    script("POST", "/v1/chat/completions", {200, "text/event-stream", std::move(chunks), end});
  }
  // Each request gets the events of its round; the last for any round beyond.
  void answer_rounds(std::vector<std::vector<std::string>> rounds) {
    std::vector<ScriptedReply> replies;
    for (auto& events : rounds) {
      replies.push_back({200, "text/event-stream", std::move(events), BodyEnd::complete});
    }
    script_rounds("POST", "/v1/chat/completions", std::move(replies));
  }
  void refuse_completions(int status, std::string body) {
    script("POST", "/v1/chat/completions", {status, "application/json", {std::move(body)}, {}});
  }
};

}  // namespace mirevast::test
