#pragma once
// The agent's hands on the owner's general preferences on this device: read the language and
// the speech settings, and change the interface language or whether closing the window keeps
// the program in the tray — only these two, and only on the owner's approval.

#include <optional>
#include <string_view>

#include "tools/tool_operation.hpp"
#include "tools/tool_registry.hpp"

namespace mirevast::voice {

// A yes or no in German or English ("ja", "aus", "true", "0", …), trimmed and lower-cased;
// none for anything else.
std::optional<bool> parse_yes_no(std::string_view text);

tools::ArmResult preferences_read_arm(const tools::ArmInput& input);
tools::ArmResult preferences_write_arm(const tools::ArmInput& input);

// Adds the catalogue entries and operations of these tools.
void register_preference_tools(tools::ToolRegistry& registry);

}  // namespace mirevast::voice
