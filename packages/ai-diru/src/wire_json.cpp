#include "wire_json.hpp"

#include <fmt/core.h>

#include <charconv>
#include <cmath>

namespace mirevast::ai {

OrderedJson message_json(std::string_view role, std::string content) {
  return OrderedJson{{"role", role}, {"content", std::move(content)}};
}

OrderedJson wire_messages_json(std::vector<ChatMessage> messages) {
  OrderedJson wire = OrderedJson::array();
  for (auto& message : to_wire_messages(std::move(messages))) {
    wire.push_back(message_json(message.role, std::move(message.content)));
  }
  return wire;
}

OrderedJson float_json(float value) {
  if (!std::isfinite(value)) {
    return nullptr;
  }
  // fmt writes a float's shortest form; from_chars reads it back without the locale.
  const std::string shortest = fmt::format("{}", value);
  double widened = 0;
  std::from_chars(shortest.data(), shortest.data() + shortest.size(), widened);
  return widened;
}

}  // namespace mirevast::ai
