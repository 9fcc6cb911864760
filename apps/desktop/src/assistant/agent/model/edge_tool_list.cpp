#include "assistant/agent/model/edge_tool_list.hpp"

namespace mirevast::agent {

Json build_edge_model_input(const std::vector<ToolDefinition>& tools) {
  Json array = Json::array();
  for (const ToolDefinition& tool : tools) {
    array.push_back(Json{{"description", tool.description},
                         {"input_schema", tool.input_schema},
                         {"name", tool.name}});
  }
  return array;
}

}  // namespace mirevast::agent
