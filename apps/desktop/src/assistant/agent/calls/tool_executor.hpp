#pragma once
// How the run loop has a cleared call carried out: the call as the gateway hands it on, and the
// executor that answers every call with one outcome (it never fails as a function).

#include <string>
#include <string_view>

#include "assistant/agent/calls/tool_catalogue.hpp"
#include "base/json.hpp"
#include "tools/tool_outcome.hpp"

namespace mirevast::agent {

struct AcceptedCall {
  std::string operation_id;  // identifies this call's effect within its run
  std::string call_id;       // the model's id of the call
  Json arguments;
  const ToolSpec* tool = nullptr;  // the catalogue entry; lives for the whole program
  bool confirmed = false;          // it runs on the customer's approval, not by its tier
};

class ToolExecutor {
 public:
  virtual ~ToolExecutor() = default;
  // Blocks until the operation is done; several calls may run at once.
  virtual ToolOutcome execute(const AcceptedCall& call) const = 0;
  // Whether an operation of this exact name is offered.
  virtual bool handles(std::string_view name) const = 0;
};

}  // namespace mirevast::agent
