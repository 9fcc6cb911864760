/*
 * Gives the tool registry a callback that looks up the session's account scope each time it is
 * called and turns an account failure into the tools' own error type.
 */
#include "domains/account/account_tools.hpp"

#include "domains/account/account_error_tools.hpp"
#include "domains/account/account_scope.hpp"

namespace mirevast::account {

namespace {

std::expected<std::string, tools::ToolError> tool_scope(runtime::AppState& state) {
  auto scope = session_account_scope(state);
  if (!scope) {
    return std::unexpected(tool_error(scope.error()));
  }
  return std::move(*scope);
}

}  // namespace

void register_account_tools(tools::ToolRegistry& registry) {
  registry.set_account_scope(tool_scope);
}

}  // namespace mirevast::account
