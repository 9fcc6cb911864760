#pragma once
// One call of a tool through the agent's executor, as the run loop hands it over after the
// gateway cleared it (and, for a risky tool, after the owner approved it).

#include <string>
#include <string_view>

#include "assistant/agent/calls/agent_executor.hpp"
#include "base/json.hpp"
#include "runtime/app_state.hpp"
#include "support/program_tools.hpp"

namespace mirevast::agent::testing {

inline ToolOutcome execute_tool(runtime::AppState& state, std::string_view tool, Json arguments,
                                std::string operation_id = "op-test-1") {
  const AcceptedCall call{std::move(operation_id), "call-1", std::move(arguments),
                          mirevast::testing::program_tools().find_tool(tool), true};
  return AgentExecutor(state, mirevast::testing::program_tools()).execute(call);
}

}  // namespace mirevast::agent::testing
