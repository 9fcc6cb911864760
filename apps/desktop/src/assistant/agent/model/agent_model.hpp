#pragma once
// How the run loop asks a model for the next step of a run: the conversation so far (messages
// in the Anthropic Messages shape, content blocks included) and the tools offered this round,
// answered by the model's text and the calls it proposes, or by a German error text for the
// customer.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/agent/calls/gateway.hpp"
#include "assistant/agent/run/run_memory.hpp"
#include "base/json.hpp"

namespace mirevast::agent {

// A round the model's service cut off: its calls are dropped with this text.
inline constexpr std::string_view kInterruptedRound =
    "Die Antwort wurde unterbrochen; der Schritt wird nicht ausgeführt.";

struct ModelReply {
  std::string text;                 // possibly empty
  std::vector<ProposedCall> calls;  // in the model's order
};

class AgentModel {
 public:
  virtual ~AgentModel() = default;
  // Blocks for the whole round. A round that was cut off hands back no calls: an interrupted
  // step is never carried out.
  virtual std::expected<ModelReply, std::string> complete(
      std::string_view run_id, const std::vector<Json>& conversation,
      const std::vector<ToolDefinition>& tools) = 0;
};

}  // namespace mirevast::agent
