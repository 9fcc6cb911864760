/*
 * Turns chat messages, tools and floats into JSON values for request bodies. wire_messages_json
 * walks the messages once and moves their strings out, writing tool results first and then the
 * message itself with its calls, while the ToolWire value picks the form of each call and result.
 * Argument and schema texts go through object_json where the body needs a real object. The
 * functions share no state.
 */
#include "wire_json.hpp"

#include <fmt/core.h>

#include <charconv>
#include <cmath>

#include "base/json_parse.hpp"

namespace mirevast::ai {

OrderedJson message_json(std::string_view role, std::string content) {
  return OrderedJson{{"role", role}, {"content", std::move(content)}};
}

namespace {

OrderedJson tool_call_json(ToolCallBlock call, ToolWire tools) {
  if (tools == ToolWire::ollama) {
    return OrderedJson{
        {"function",
         {{"name", std::move(call.name)}, {"arguments", object_json(call.input_json)}}}};
  }
  // Here the arguments stay JSON text, so {"x":1} goes out as a quoted string; the Ollama branch
  // parses them into an object and writes no id.
  return OrderedJson{
      {"id", std::move(call.id)},
      {"type", "function"},
      {"function", {{"name", std::move(call.name)}, {"arguments", std::move(call.input_json)}}}};
}

OrderedJson tool_result_json(ToolResultBlock result, ToolWire tools) {
  OrderedJson wire{{"role", "tool"}, {"content", std::move(result.content)}};
  if (tools == ToolWire::ollama) {
    wire["tool_name"] = std::move(result.tool_name);
  } else {
    wire["tool_call_id"] = std::move(result.call_id);
  }
  return wire;
}

}  // namespace

OrderedJson wire_messages_json(std::vector<ChatMessage> messages, ToolWire tools) {
  OrderedJson wire = OrderedJson::array();
  for (auto& message : messages) {
    for (auto& result : message.tool_results) {
      wire.push_back(tool_result_json(std::move(result), tools));
    }
    // Moving the results leaves the vector's size as it was, so empty() still tells whether there
    // were any. Without this skip, a message of results alone would add an entry with empty
    // content.
    if (!message.tool_results.empty() && message.content.empty()) {
      continue;
    }
    OrderedJson entry = message_json(role_wire_name(message.role), std::move(message.content));
    if (!message.tool_calls.empty()) {
      OrderedJson calls = OrderedJson::array();
      for (auto& call : message.tool_calls) {
        calls.push_back(tool_call_json(std::move(call), tools));
      }
      entry["tool_calls"] = std::move(calls);
    }
    wire.push_back(std::move(entry));
  }
  return wire;
}

OrderedJson function_tools_json(const std::vector<ChatTool>& tools) {
  OrderedJson wire = OrderedJson::array();
  for (const ChatTool& tool : tools) {
    wire.push_back({{"type", "function"},
                    {"function",
                     {{"name", tool.name},
                      {"description", tool.description},
                      {"parameters", object_json(tool.parameters_json)}}}});
  }
  return wire;
}

OrderedJson object_json(std::string_view text) {
  auto value = base::parse_json(text);
  // Text that does not parse and text that parses to something else, such as [1], both end as {}.
  return value && value->is_object() ? std::move(*value) : OrderedJson::object();
}

OrderedJson float_json(float value) {
  if (!std::isfinite(value)) {
    return nullptr;
  }
  // fmt writes a float's shortest form; from_chars reads it back without the locale.
  const std::string shortest = fmt::format("{}", value);
  // Widening 0.7f directly would put 0.699999988079071 in the body; reading "0.7" as a double
  // gives 0.7.
  double widened = 0;
  std::from_chars(shortest.data(), shortest.data() + shortest.size(), widened);
  return widened;
}

}  // namespace mirevast::ai
