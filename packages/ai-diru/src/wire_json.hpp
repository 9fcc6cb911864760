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

// The messages as WireMessage objects, in order.
OrderedJson wire_messages_json(std::vector<ChatMessage> messages);

// A 32-bit float as the shortest decimal that reads back to it (0.7f gives 0.7); null when
// not finite.
OrderedJson float_json(float value);

}  // namespace mirevast::ai
