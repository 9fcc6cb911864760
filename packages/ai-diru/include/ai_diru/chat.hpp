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

struct ChatMessage {
  ChatRole role = ChatRole::User;
  std::string content;
};

struct ChatRequest {
  std::string model;
  std::vector<ChatMessage> messages;  // oldest first, instructions as System messages
  std::optional<float> temperature;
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
  // The reply body ended before the provider's end marker: what arrived is not the whole
  // answer. Comes last, at most once.
  struct CutOff {
    bool operator==(const CutOff&) const = default;
  };

  std::variant<Text, Done, CutOff> value;

  bool operator==(const ChatStreamItem&) const = default;
};

// A message as the Ollama and OpenAI clients send it: {"role", "content"}.
struct WireMessage {
  std::string_view role;
  std::string content;
};

std::vector<WireMessage> to_wire_messages(std::vector<ChatMessage> messages);

}  // namespace mirevast::ai
