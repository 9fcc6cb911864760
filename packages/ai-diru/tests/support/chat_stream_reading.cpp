/*
 * Drains chat streams into lists and builds the items and the request that provider tests compare
 * against. Errors stay in the list from read_all as entries of their own, while joined_text passes
 * over them and keeps only text. A separate helper obtains a local port that refuses connections,
 * by letting the system choose one and giving it up at once.
 */
#include "support/chat_stream_reading.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace mirevast::test {

std::vector<ai::ChatStreamResult> read_all(ai::ChatStream& stream) {
  std::vector<ai::ChatStreamResult> results;
  // Only an empty result from next() ends the loop. An error item is stored like any other and
  // reading goes on, so the stream has to end at some point.
  while (auto result = stream.next()) {
    results.push_back(std::move(*result));
  }
  return results;
}

std::string joined_text(const std::vector<ai::ChatStreamResult>& results) {
  std::string text;
  for (const auto& result : results) {
    if (result) {
      if (const auto* piece = std::get_if<ai::ChatStreamItem::Text>(&result->value)) {
        text += piece->text;
      }
    }
  }
  return text;
}

ai::ChatStreamItem text_item(std::string text) {
  return ai::ChatStreamItem{ai::ChatStreamItem::Text{std::move(text)}};
}

ai::ChatStreamItem done_item(std::optional<ai::TokenUsage> usage) {
  return ai::ChatStreamItem{ai::ChatStreamItem::Done{usage}};
}

ai::ChatStreamItem tool_call_item(std::string id, std::string name, std::string input_json) {
  return ai::ChatStreamItem{
      ai::ChatStreamItem::ToolCall{std::move(id), std::move(name), std::move(input_json)}};
}

ai::ChatRequest tool_turn_request(std::string model) {
  ai::ChatMessage task{ai::ChatRole::User, "Zahle A"};
  ai::ChatMessage call{ai::ChatRole::Assistant, "Ich lege sie an."};
  call.tool_calls.push_back({"c1", "payout_create", R"({"amount_cents":5})"});
  ai::ChatMessage result{ai::ChatRole::User, "weiter"};
  // The id "c1" links this result to the call in the assistant message, so the two must stay
  // equal.
  result.tool_results.push_back({"c1", "payout_create", R"({"status":"ok"})"});
  ai::ChatRequest request{std::move(model), {task, call, result}, std::nullopt};
  request.tools.push_back({"payout_list", "Listet.", R"({"type":"object","properties":{}})"});
  return request;
}

ai::ChatStreamItem cut_off_item() {
  return ai::ChatStreamItem{ai::ChatStreamItem::CutOff{}};
}

std::string closed_port_origin() {
  // Bound and closed without listening, so a connection attempt is refused.
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and bind lets the system pick a free one.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  bind(probe, reinterpret_cast<sockaddr*>(&address), length);
  // Reads back the port that was picked, which has to happen before the socket is closed.
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);
  return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

}  // namespace mirevast::test
