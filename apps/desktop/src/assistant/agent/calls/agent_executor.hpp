#pragma once
// The one executor of the agent: it performs a call the gateway cleared by the operation's
// entry in the dispatch table — argument checks and follow-up questions first, then what the
// arm needs (the cloud access or the account scope), then the arm — turns whatever happens into
// one outcome, and after a write that may have changed data announces the changed domains to
// the front end ("mirevast://domain-changed" {"domains": [...]}). It keeps nothing between
// calls; any number of calls may run at once.

#include <span>
#include <string_view>

#include "assistant/agent/calls/tool_executor.hpp"
#include "assistant/agent/tool_frame.hpp"
#include "tools/tool_operation.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::agent {

class AgentExecutor final : public ToolExecutor {
 public:
  // The registry's operations, or the given ones in their place; the registry also says how
  // an operation obtains the account scope.
  AgentExecutor(runtime::AppState& state, const ToolRegistry& tools)
      : AgentExecutor(state, tools, tools.operations()) {}
  AgentExecutor(runtime::AppState& state, const ToolRegistry& tools,
                std::span<const Operation> operations)
      : state_(state), tools_(tools), operations_(operations) {}

  ToolOutcome execute(const AcceptedCall& call) const override;
  // True for the names of the dispatch table, byte for byte.
  bool handles(std::string_view name) const override;

 private:
  ToolOutcome execute_operation(const Operation& operation, const AcceptedCall& call) const;
  void announce_changes(const AcceptedCall& call, const ToolOutcome& outcome) const;

  runtime::AppState& state_;
  const ToolRegistry& tools_;
  std::span<const Operation> operations_;
};

// The first failed follow-up question of the checks, as a needs_input outcome; none when every
// check passes.
std::optional<ToolOutcome> first_missing_argument(std::span<const ArgumentCheck> checks,
                                                  const Json& arguments);

}  // namespace mirevast::agent
