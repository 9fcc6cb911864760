#include "assistant/agent/model/provider_agent_model.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <map>

#include "ai_diru/ai_error.hpp"
#include "ai_diru/ai_error_text.hpp"
#include "assistant/agent/agent_service.hpp"
#include "base/json_parse.hpp"
#include "base/unicode_space.hpp"
#include "db/pool.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::agent {

namespace {

constexpr std::string_view kUnknownProvider = "Unbekannter KI-Anbieter.";
constexpr std::string_view kNoApiKey = "Kein API-Schlüssel hinterlegt.";

const Json* block_member(const Json& object, std::string_view name) {
  if (!object.is_object()) {
    return nullptr;
  }
  const auto found = object.find(name);
  return found == object.end() ? nullptr : &*found;
}

std::string block_text(const Json* value) {
  if (value == nullptr) {
    return {};
  }
  return value->is_string() ? value->get<std::string>() : value->dump();
}

void append_paragraph(std::string& text, std::string_view piece) {
  if (piece.empty()) {
    return;
  }
  if (!text.empty()) {
    text += "\n\n";
  }
  text += piece;
}

// The blocks of one message, with the tool names of the calls seen so far for the results.
ai::ChatMessage provider_message(const Json& entry,
                                 std::map<std::string, std::string>& call_names) {
  ai::ChatMessage message;
  message.role = block_text(block_member(entry, "role")) == "assistant" ? ai::ChatRole::Assistant
                                                                        : ai::ChatRole::User;
  const Json* content = block_member(entry, "content");
  if (content == nullptr || !content->is_array()) {
    message.content = block_text(content);
    return message;
  }
  for (const Json& block : *content) {
    const std::string type = block_text(block_member(block, "type"));
    if (type == "text") {
      append_paragraph(message.content, block_text(block_member(block, "text")));
    } else if (type == "tool_use") {
      ai::ToolCallBlock call{block_text(block_member(block, "id")),
                             block_text(block_member(block, "name")), "{}"};
      if (const Json* input = block_member(block, "input")) {
        call.input_json = input->dump();
      }
      call_names[call.id] = call.name;
      message.tool_calls.push_back(std::move(call));
    } else if (type == "tool_result") {
      const std::string id = block_text(block_member(block, "tool_use_id"));
      const auto name = call_names.find(id);
      message.tool_results.push_back({id, name == call_names.end() ? std::string() : name->second,
                                      block_text(block_member(block, "content"))});
    }
  }
  return message;
}

std::uint32_t next_round(const std::vector<Json>& conversation) {
  const auto answered = std::count_if(conversation.begin(), conversation.end(), [](const Json& e) {
    return block_text(block_member(e, "role")) == "assistant";
  });
  return static_cast<std::uint32_t>(answered) + 1;
}

// The input as the model wrote it: an object in the common case, any other JSON value, or the
// text itself when it is no JSON at all.
Json call_input(const std::string& text) {
  auto parsed = base::parse_json(text, {.refuse_duplicate_members = true});
  return parsed ? std::move(*parsed) : Json(text);
}

std::expected<void, AgentError> load_key(runtime::AppState& state, const ai::AiProvider& provider,
                                         platform::SecretText& key) {
  auto stored = state.service<AgentService>().provider.key(*state.secrets, provider);
  if (!stored) {
    return std::unexpected(agent_error(std::move(stored).error()));
  }
  if (!*stored) {
    return std::unexpected(AgentError{AgentError::Kind::model_unavailable, std::string(kNoApiKey)});
  }
  key = std::move(**stored);
  return {};
}

// The provider's own words and the HTTP client's are the log's; the run shows ours.
std::string provider_failure_text(const ai::AiError& error) {
  logging::warn("mirevast::agent", "provider failed", {{"error", ai::describe_ai_error(error)}});
  return ai::ai_error_user_text(error);
}

}  // namespace

std::vector<ai::ChatMessage> provider_messages(const std::vector<Json>& conversation) {
  std::vector<ai::ChatMessage> messages;
  messages.reserve(conversation.size());
  std::map<std::string, std::string> call_names;
  for (const Json& entry : conversation) {
    messages.push_back(provider_message(entry, call_names));
  }
  return messages;
}

std::vector<ai::ChatTool> provider_tools(const std::vector<ToolDefinition>& tools) {
  std::vector<ai::ChatTool> wire;
  wire.reserve(tools.size());
  for (const ToolDefinition& tool : tools) {
    wire.push_back({tool.name, tool.description, tool.input_schema.dump()});
  }
  return wire;
}

std::expected<ModelReply, std::string> read_model_round(ai::ChatStream& stream,
                                                        std::uint32_t round) {
  ModelReply reply;
  std::optional<std::string> error;
  std::uint32_t index = 0;
  while (auto item = stream.next()) {
    if (!*item) {
      error = provider_failure_text(item->error());
      break;
    }
    if (const auto* text = std::get_if<ai::ChatStreamItem::Text>(&(*item)->value)) {
      reply.text += text->text;
    } else if (const auto* call = std::get_if<ai::ChatStreamItem::ToolCall>(&(*item)->value)) {
      ++index;
      std::string id = call->id.empty() ? fmt::format("call-{}-{}", round, index) : call->id;
      reply.calls.push_back({std::move(id), call->name, call_input(call->input_json)});
    } else if (std::holds_alternative<ai::ChatStreamItem::CutOff>((*item)->value)) {
      error = std::string(kInterruptedRound);
    }
  }
  if (!error) {
    return reply;
  }
  if (reply.calls.empty() && base::trim_white_space(reply.text).empty()) {
    return std::unexpected(std::move(*error));
  }
  reply.calls.clear();
  reply.text += "\n\n" + *error;
  return reply;
}

std::expected<ModelReply, std::string> ProviderAgentModel::complete(
    std::string_view, const std::vector<Json>& conversation,
    const std::vector<ToolDefinition>& tools) {
  ai::ChatRequest request{model_, provider_messages(conversation), std::nullopt,
                          provider_tools(tools)};
  auto stream = provider_.chat_stream(key_.view(), std::move(request)).get();
  if (!stream) {
    return std::unexpected(provider_failure_text(stream.error()));
  }
  return read_model_round(*stream, next_round(conversation));
}

std::expected<std::unique_ptr<AgentModel>, AgentError> make_agent_model(runtime::AppState& state) {
  auto connection = state.pool->acquire();
  if (!connection) {
    return std::unexpected(agent_error(connection.error()));
  }
  auto chosen = state.service<AgentService>().provider.choice(connection->get());
  if (!chosen) {
    return std::unexpected(agent_error(chosen.error()));
  }
  const ai::AiProvider* provider = state.providers.find(chosen->provider_id);
  if (provider == nullptr) {
    return std::unexpected(
        AgentError{AgentError::Kind::model_unavailable, std::string(kUnknownProvider)});
  }
  platform::SecretText key;
  if (auto loaded = load_key(state, *provider, key); !loaded) {
    return std::unexpected(std::move(loaded).error());
  }
  return std::make_unique<ProviderAgentModel>(*provider, std::move(chosen->model), std::move(key));
}

}  // namespace mirevast::agent
