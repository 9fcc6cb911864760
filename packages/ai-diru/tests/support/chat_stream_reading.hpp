#pragma once
// Helpers the provider tests share: reading a whole stream, short time-outs, and an address
// nobody listens on.

#include <string>
#include <vector>

#include "ai_diru/chat_stream.hpp"
#include "ai_diru/provider_http.hpp"

namespace mirevast::test {

// Connect and read limits for a client talking to a double on loopback.
inline constexpr net::HttpTimeouts kQuick{std::chrono::milliseconds(1000), std::nullopt,
                                          std::chrono::milliseconds(1000)};

// Every result of the stream until its end.
std::vector<ai::ChatStreamResult> read_all(ai::ChatStream& stream);

// The Text pieces joined.
std::string joined_text(const std::vector<ai::ChatStreamResult>& results);

ai::ChatStreamItem text_item(std::string text);
ai::ChatStreamItem done_item(std::optional<ai::TokenUsage> usage);
ai::ChatStreamItem cut_off_item();
ai::ChatStreamItem tool_call_item(std::string id, std::string name, std::string input_json);

// A request in the middle of a task: the task, the model's call of "payout_create" (id
// "c1", {"amount_cents":5}), its result {"status":"ok"} with the text "weiter", and one
// tool "payout_list".
ai::ChatRequest tool_turn_request(std::string model);

// "http://127.0.0.1:<port>" of a port that was free a moment ago and is closed now.
std::string closed_port_origin();

}  // namespace mirevast::test
