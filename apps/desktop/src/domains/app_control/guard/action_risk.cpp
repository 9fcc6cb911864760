#include "domains/app_control/guard/action_risk.hpp"

#include <array>
#include <utility>

namespace mirevast::app_control {

namespace {

using audit::RiskLevel;

constexpr std::array<std::pair<std::string_view, RiskLevel>, 11> kActionRisks = {{
    {"app_control_launch", RiskLevel::low_write},
    {"app_control_focus", RiskLevel::low_write},
    {"app_control_click", RiskLevel::low_write},
    {"app_control_open_path", RiskLevel::low_write},
    {"app_control_type_text", RiskLevel::low_write},
    {"app_control_send_keys", RiskLevel::low_write},
    {"app_control_web_search", RiskLevel::low_write},
    {"app_control_write_file", RiskLevel::medium},
    {"app_control_move_file", RiskLevel::medium},
    {"app_control_delete_file", RiskLevel::high},
    {"app_control_run_shell", RiskLevel::high},
}};

}  // namespace

std::optional<audit::RiskLevel> action_risk(std::string_view command) {
  for (const auto& [name, risk] : kActionRisks) {
    if (name == command) {
      return risk;
    }
  }
  return std::nullopt;
}

}  // namespace mirevast::app_control
