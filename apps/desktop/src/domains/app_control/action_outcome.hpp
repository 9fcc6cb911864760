#pragma once
// What one action on the device answers: its report, or why it was refused or failed.

#include <expected>

#include "domains/app_control/action_error.hpp"
#include "domains/app_control/request.hpp"

namespace mirevast::app_control {

using ActionOutcome = std::expected<ActionReport, ActionError>;

inline std::unexpected<ActionError> refuse(ActionError::Kind kind, std::string subject) {
  return std::unexpected(action_error(kind, std::move(subject)));
}

}  // namespace mirevast::app_control
