#pragma once
// The hosted AI chat of the stand-in, "/functions/v1/ai-chat", answering as a test scripts it:
// NDJSON lines, each after a delay of its own (a long one is a stall), under any content type;
// a stream that simply ends (before "done"); or a whole body with a status (200 with a JSON
// reply, 401, 402, 403, 5xx). An agent run's rounds are told apart by the number of assistant
// entries in the request's messages: a request with n of them gets the n-th script, the last
// one once there are more. The backend's request log holds every request body.

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/hosted/hosted_backend.hpp"

namespace mirevast::testing {

struct AiChatLine {
  std::string text;  // written as it is, followed by "\n" unless `line_feed` is off
  std::chrono::milliseconds delay{};
  bool line_feed = true;
};

struct AiChatScript {
  int status = 200;
  std::string content_type = "application/x-ndjson";
  std::vector<AiChatLine> lines = {};
  std::optional<std::string> body = std::nullopt;  // a whole body in place of the lines
};

AiChatLine delta_line(std::string_view text, std::chrono::milliseconds delay = {});
AiChatLine tool_use_line(std::string_view id, std::string_view name, const Json& input);
// {"type": "done"} with the members of `extra` ("usage", "complete", "stopReason").
AiChatLine done_line(const Json& extra = Json::object());
AiChatLine error_line(std::string_view message);

// Deltas of the texts, then "done".
AiChatScript streamed_reply(const std::vector<std::string>& texts);
// One whole JSON body under application/json.
AiChatScript body_reply(int status, const Json& body);

class AiChatFunction {
 public:
  static std::shared_ptr<AiChatFunction> serve(HostedBackend& backend);

  void script(std::vector<AiChatScript> rounds);

 private:
  HostedReply answer(const HostedCall& call);

  std::mutex mutex_;
  std::vector<AiChatScript> rounds_ = {streamed_reply({"Hallo"})};
};

// The bodies of the requests that reached the chat, in order.
std::vector<Json> ai_chat_bodies(const HostedBackend& backend);

}  // namespace mirevast::testing
