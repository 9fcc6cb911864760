#pragma once
// The agent's read of the ranking board: the account's own placement for the month and a few
// figures of the board as a whole, from the hosted ranking service.

#include <expected>
#include <string>
#include <string_view>

#include "cloud/hosted_settings.hpp"
#include "net/http_client.hpp"
#include "tools/tool_operation.hpp"
#include "tools/tool_outcome.hpp"
#include "tools/tool_registry.hpp"

namespace mirevast::ranking {

// The placement first; its failure fails the tool with the ranking's text. The board's figures
// after it; their failure only leaves them null.
tools::ToolOutcome read_ranking_view(const cloud::CloudSettings& settings,
                                     std::string_view access_token,
                                     const net::HttpClient& client = net::general_http_client());

tools::ArmResult ranking_view_arm(const tools::ArmInput& input);

// Adds the catalogue entries and operations of these tools.
void register_ranking_tools(tools::ToolRegistry& registry);

}  // namespace mirevast::ranking
