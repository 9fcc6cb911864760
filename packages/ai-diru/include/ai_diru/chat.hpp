#pragma once
// The provider-neutral chat request and the items of a streamed answer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace mirevast::ai {

enum class ChatRole { System, User, Assistant };

// "system", "user" or "assistant".
std::string_view role_wire_name(ChatRole role);

// A tool call the model proposed, as the conversation hands it back. The input is the JSON
// text of an object.
struct ToolCallBlock {
  std::string id;  // the provider's id; Ollama gives none and ignores it
  std::string name;
  std::string input_json;
};

// What came of one call, answered in the message after the one that proposed it.
struct ToolResultBlock {
  std::string call_id;
  std::string tool_name;  // Ollama pairs results with calls by name
  std::string content;
};

struct ChatMessage {
  ChatRole role = ChatRole::User;
  std::string content;
  std::vector<ToolCallBlock> tool_calls = {};      // an assistant's, after its text
  std::vector<ToolResultBlock> tool_results = {};  // a user's, before its text
};

// A tool the model may call; the parameters are the JSON text of its input schema.
struct ChatTool {
  std::string name;
  std::string description;
  std::string parameters_json;
};

struct ChatRequest {
  std::string model;
  std::vector<ChatMessage> messages;  // oldest first, instructions as System messages
  std::optional<float> temperature;
  std::vector<ChatTool> tools = {};  // none sent when empty
};

struct TokenUsage {
  std::uint32_t input_tokens = 0;
  std::uint32_t output_tokens = 0;

  bool operator==(const TokenUsage&) const = default;
};

struct ChatStreamItem {
  // The next piece of the answer.
  struct Text {
    std::string text;
    bool operator==(const Text&) const = default;
  };
  // The answer is complete; the usage is there when the provider reported it.
  struct Done {
    std::optional<TokenUsage> usage;
    bool operator==(const Done&) const = default;
  };
  // A tool call, whole; its input is the provider's JSON text, unchecked. The id is empty from
  // Ollama, which gives none.
  struct ToolCall {
    std::string id;
    std::string name;
    std::string input_json;
    bool operator==(const ToolCall&) const = default;
  };
  // The reply body ended before the provider's end marker: what arrived is not the whole
  // answer. Comes last, at most once.
  struct CutOff {
    bool operator==(const CutOff&) const = default;
  };

  std::variant<Text, ToolCall, Done, CutOff> value;

  bool operator==(const ChatStreamItem&) const = default;
};

// A message as the Ollama and OpenAI clients send it: {"role", "content"}.
struct WireMessage {
  std::string_view role;
  std::string content;
};

std::vector<WireMessage> to_wire_messages(std::vector<ChatMessage> messages);

}  // namespace mirevast::ai
