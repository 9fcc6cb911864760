#pragma once
// The agent's hands on the owner's general preferences on this device: read the language and
// the speech settings, and change the interface language or whether closing the window keeps
// the program in the tray — only these two, and only on the owner's approval.

#include <optional>
#include <string_view>

#include "tools/tool_operation.hpp"

namespace mirevast::agent {

// A yes or no in German or English ("ja", "aus", "true", "0", …), trimmed and lower-cased;
// none for anything else.
std::optional<bool> parse_yes_no(std::string_view text);

std::expected<ToolOutcome, std::string> preferences_read_arm(const ArmInput& input);
std::expected<ToolOutcome, std::string> preferences_write_arm(const ArmInput& input);

}  // namespace mirevast::agent
