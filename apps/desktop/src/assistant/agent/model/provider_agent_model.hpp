#pragma once
// The agent's model over the provider the customer set up for chatting: each round goes out as
// one streamed chat request with the run's tools, and the answer is read whole before the run
// goes on. The run keeps its conversation in blocks (text, tool_use, tool_result); each
// provider client turns them into its own wire form. Ollama names no calls, so they are named
// here, "call-{round}-{index}", unique within the run.

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ai_diru/chat_stream.hpp"
#include "ai_diru/provider.hpp"
#include "assistant/agent/agent_error.hpp"
#include "assistant/agent/model/agent_model.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::agent {

class ProviderAgentModel final : public AgentModel {
 public:
  ProviderAgentModel(const ai::AiProvider& provider, std::string model, platform::SecretText key)
      : provider_(provider), model_(std::move(model)), key_(std::move(key)) {}

  std::expected<ModelReply, std::string> complete(
      std::string_view run_id, const std::vector<Json>& conversation,
      const std::vector<ToolDefinition>& tools) override;

 private:
  const ai::AiProvider& provider_;
  std::string model_;
  platform::SecretText key_;
};

// The run's conversation as chat messages: text blocks joined with blank lines, tool_use
// blocks as the assistant's calls, tool_result blocks as results named after their calls.
std::vector<ai::ChatMessage> provider_messages(const std::vector<Json>& conversation);

std::vector<ai::ChatTool> provider_tools(const std::vector<ToolDefinition>& tools);

// One round's answer read to its end. An error, a cut-off body or an unreadable call give
// the error text: alone when nothing else came, else after the text and a blank line, with
// the calls dropped, so an interrupted step is never carried out. A call's input that does not
// read as JSON is handed on as the text it was, for the gateway to refuse. `round` is the
// round's number from 1, for naming calls that came without an id.
std::expected<ModelReply, std::string> read_model_round(ai::ChatStream& stream,
                                                        std::uint32_t round);

// The model a task runs on: the active provider with its model and, for an account provider,
// its key. A provider that is not registered, or a key that is not stored, is
// model_unavailable with the text the chat shows for it.
std::expected<std::unique_ptr<AgentModel>, AgentError> make_agent_model(runtime::AppState& state);

}  // namespace mirevast::agent
