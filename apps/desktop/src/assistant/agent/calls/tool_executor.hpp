#pragma once
// How the run loop has a cleared call carried out: the executor that answers every call (the
// frame's AcceptedCall) with one outcome; it never fails as a function.

#include <string_view>

#include "assistant/agent/tool_frame.hpp"

namespace mirevast::agent {

class ToolExecutor {
 public:
  virtual ~ToolExecutor() = default;
  // Blocks until the operation is done; several calls may run at once.
  virtual ToolOutcome execute(const AcceptedCall& call) const = 0;
  // Whether an operation of this exact name is offered.
  virtual bool handles(std::string_view name) const = 0;
};

}  // namespace mirevast::agent
