#pragma once
// A tool call as its operation receives it, after the run's gateway cleared it.

#include <string>

#include "base/json.hpp"
#include "tools/tool_spec.hpp"

namespace mirevast::tools {

struct AcceptedCall {
  std::string operation_id;  // identifies this call's effect within its run
  std::string call_id;       // the model's id of the call
  Json arguments;
  const ToolSpec* tool = nullptr;  // the catalogue entry; lives as long as its registry
  bool confirmed = false;          // it runs on the customer's approval, not by its tier
};

}  // namespace mirevast::tools
