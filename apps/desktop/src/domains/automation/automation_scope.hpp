#pragma once
// The account scope every automation command and the runner act in: the scope new data is
// written under, trimmed, never empty nor that of rows without owner.

#include <expected>
#include <string>

#include "domains/automation/automation_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::automation {

std::expected<std::string, AutomationError> automation_scope(runtime::AppState& state);

// The same for the background runner, which must not stop while the network is away: when the
// organisation lookup fails for want of a network, the scope last resolved for the stored
// session's user in this run stands in.
std::expected<std::string, AutomationError> runner_scope(runtime::AppState& state);

}  // namespace mirevast::automation
