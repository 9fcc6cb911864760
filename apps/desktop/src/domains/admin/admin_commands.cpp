#include "domains/admin/admin_commands.hpp"

#include <array>
#include <span>

#include "base/try.hpp"
#include "commands/args.hpp"
#include "domains/admin/admin_action.hpp"
#include "domains/admin/admin_error_commands.hpp"
#include "domains/admin/admin_parameters.hpp"
#include "domains/admin/audit_export.hpp"
#include "domains/admin/operator_check.hpp"
#include "domains/admin/sorted_members.hpp"

namespace mirevast::admin {

namespace {

constexpr auto kOwner = commands::Subsystem::account;
using enum MemberKind;

// A command that sends its arguments as the parameter object of one action.
struct Forwarder {
  std::string_view command;
  std::string_view action;
  std::span<const ParameterMember> members;
};

constexpr std::array<ParameterMember, 4> kSuspendMembers{{
    {"userId", required_text},
    {"reasonCode", required_text},
    {"reasonNote", optional_text},
    {"acknowledgeSelf", flag},
}};
constexpr std::array<ParameterMember, 2> kReactivateMembers{{
    {"userId", required_text},
    {"reasonNote", optional_text},
}};
constexpr std::array<ParameterMember, 5> kEmergencyMembers{{
    {"userId", required_text},
    {"reasonCode", required_text},
    {"reasonNote", optional_text},
    {"confirmation", required_text},
    {"acknowledgeSelf", flag},
}};
constexpr std::array<ParameterMember, 4> kIntegrationMembers{{
    {"userId", required_text},
    {"provider", required_text},
    {"reasonCode", required_text},
    {"reasonNote", optional_text},
}};
constexpr std::array<ParameterMember, 7> kMemberListMembers{{
    {"search", optional_text},
    {"status", optional_text},
    {"connection", optional_text},
    {"newOnly", flag},
    {"sort", optional_text},
    {"limit", optional_int},
    {"offset", optional_int},
}};
constexpr std::array<ParameterMember, 1> kMemberMembers{{{"userId", required_text}}};
constexpr std::array<ParameterMember, 6> kAuditFilters{{
    {"actorEmail", optional_text},
    {"targetEmail", optional_text},
    {"action", optional_text},
    {"result", optional_text},
    {"since", optional_text},
    {"until", optional_text},
}};
constexpr std::array<ParameterMember, 2> kAuditPaging{{
    {"limit", optional_int},
    {"offset", optional_int},
}};

constexpr std::array<Forwarder, 8> kForwarders{{
    {"admin_suspend_member", "suspend", kSuspendMembers},
    {"admin_reactivate_member", "reactivate", kReactivateMembers},
    // Suspending and revoking sessions take the same arguments.
    {"admin_revoke_sessions", "revoke-sessions", kSuspendMembers},
    {"admin_emergency_disconnect", "emergency-disconnect", kEmergencyMembers},
    {"admin_disconnect_integration", "disconnect-integration", kIntegrationMembers},
    {"admin_overview", "overview", {}},
    {"admin_list_members", "members", kMemberListMembers},
    {"admin_get_member", "member", kMemberMembers},
}};

// The function's answer as the command's.
commands::Outcome action_answer(runtime::AppState& state, std::string_view action,
                                const Json& parameters) {
  MIREVAST_TRY(Json answer, run_admin_action(state, action, parameters));
  return answer;
}

commands::Outcome forward(const Forwarder& forwarder, commands::Call& call) {
  MIREVAST_TRY(const Json parameters, read_parameter_object(call, forwarder.members));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  return action_answer(*state, forwarder.action, parameters);
}

commands::Outcome is_mirevast_admin_command(commands::Call& call) {
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const bool admin, is_mirevast_admin(*state));
  return Json(admin);
}

commands::Outcome admin_audit_log(commands::Call& call) {
  MIREVAST_TRY(Json query, read_parameter_object(call, kAuditFilters));
  MIREVAST_TRY(const Json paging, read_parameter_object(call, kAuditPaging));
  query.update(paging);
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  return action_answer(*state, "audit", with_sorted_members(query));
}

commands::Outcome admin_export_audit_log(commands::Call& call) {
  MIREVAST_TRY(const Json filters, read_parameter_object(call, kAuditFilters));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(std::string path, export_admin_audit_log(*state, filters));
  return Json(std::move(path));
}

}  // namespace

void register_admin_commands(commands::CommandRegistry& registry) {
  registry.add(
      {"is_mirevast_admin", commands::Kind::async, kOwner, false, is_mirevast_admin_command});
  for (const Forwarder& forwarder : kForwarders) {
    registry.add({forwarder.command, commands::Kind::async, kOwner, false,
                  [forwarder](commands::Call& call) { return forward(forwarder, call); }});
  }
  registry.add({"admin_audit_log", commands::Kind::async, kOwner, false, admin_audit_log});
  registry.add(
      {"admin_export_audit_log", commands::Kind::async, kOwner, false, admin_export_audit_log});
}

}  // namespace mirevast::admin
