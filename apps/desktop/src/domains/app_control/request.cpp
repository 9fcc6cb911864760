#include "domains/app_control/request.hpp"

#include <array>

#include "domains/app_control/guard/action_risk.hpp"

namespace mirevast::app_control {

namespace {

constexpr std::array<std::string_view, std::variant_size_v<Request>> kActionNames = {
    "app_control_launch",     "app_control_focus",     "app_control_open_path",
    "app_control_type_text",  "app_control_send_keys", "app_control_click",
    "app_control_write_file", "app_control_move_file", "app_control_delete_file",
    "app_control_web_search", "app_control_run_shell",
};

}  // namespace

std::string_view action_name(const Request& request) {
  return kActionNames[request.index()];
}

AppCapability required_capability(const Request& request) {
  return static_cast<AppCapability>(request.index());
}

audit::RiskLevel request_risk(const Request& request) {
  return action_risk(action_name(request)).value_or(audit::RiskLevel::high);
}

}  // namespace mirevast::app_control
