#pragma once
// The agent's networking tools, all on the signed-in account's hosted contact list: leads
// searched page by page, a lead created, a lead moved to another stage (renaming is not offered
// by the cloud), and a first message drafted from one of the account's templates — never sent.
// A write whose answer was lost is reported as unknown under its operation id, since it may
// have landed; the backend answers a repeated lead or draft without making a second one.

#include <expected>
#include <string>
#include <variant>
#include <vector>

#include "tools/tool_operation.hpp"
#include "tools/tool_registry.hpp"

namespace mirevast::networking {

struct TemplateOption {
  std::string id;
  std::string name;
};

// The account's templates, oldest first; none while the cloud is switched off. Nobody signed
// in, and every other failure, is its German text.
std::expected<std::vector<TemplateOption>, std::string> agent_list_outreach_templates(
    runtime::AppState& state);

// The one template's id, or the question which one (or that there is none yet).
struct TemplateQuestion {
  std::string text;
};
std::variant<std::string, TemplateQuestion> choose_outreach_template(
    const std::vector<TemplateOption>& options);

tools::ArmResult lead_search_arm(const tools::ArmInput& input);
tools::ArmResult lead_create_arm(const tools::ArmInput& input);
tools::ArmResult lead_update_arm(const tools::ArmInput& input);
tools::ArmResult outreach_draft_arm(const tools::ArmInput& input);

// Adds the catalogue entries and operations of these tools.
void register_networking_tools(tools::ToolRegistry& registry);

}  // namespace mirevast::networking
