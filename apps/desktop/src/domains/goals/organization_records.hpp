#pragma once
// The device-level records beside the goals: the one local organisation (its name is the
// business's display name) and the security log. The organisation answers the same whoever is
// signed in; the log lists the entries of the current account and those of the device.

#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "domains/account/local_organization.hpp"
#include "domains/audit/audit_log.hpp"
#include "domains/goals/goals_error.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::goals {

std::expected<account::Organization, GoalsError> load_organization(runtime::AppState& state);

// The name trimmed of white space; an empty one is refused and nothing is written. A rename to
// the same name is a rename like any other.
std::expected<account::Organization, GoalsError> rename_organization(runtime::AppState& state,
                                                                     std::string_view name);

// Newest first, at most `limit` entries and never more than the log's bound.
std::expected<std::vector<audit::AuditLogEntry>, GoalsError> list_audit_entries(
    runtime::AppState& state, std::int64_t limit);

}  // namespace mirevast::goals
