#pragma once
// Pieces of the request bodies, written with their members in the order the services expect.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "ai_diru/chat.hpp"

namespace mirevast::ai {

using OrderedJson = nlohmann::ordered_json;

// {"role", "content"}.
OrderedJson message_json(std::string_view role, std::string content);

// The messages as WireMessage objects, in order; Ollama's and OpenAI's form of the tool
// calls and results: an assistant's calls in its "tool_calls", each result a message of role
// "tool" before the rest of its message.
enum class ToolWire { ollama, openai };
OrderedJson wire_messages_json(std::vector<ChatMessage> messages, ToolWire tools);

// The tools as {"type": "function", "function": {"name", "description", "parameters"}}.
OrderedJson function_tools_json(const std::vector<ChatTool>& tools);

// The JSON text of an object as that object, its members in order; any other text as {}. The
// texts passed here were read back as objects before.
OrderedJson object_json(std::string_view text);

// A 32-bit float as the shortest decimal that reads back to it (0.7f gives 0.7); null when
// not finite.
OrderedJson float_json(float value);

}  // namespace mirevast::ai
