#pragma once
// The administration audit trail: its query's members, and the export that pages through the
// whole filtered trail (up to 20,000 entries) and saves it with a summary as one JSON file in
// the "exports" folder of the data location. Nothing is written before the last page has
// arrived; a failed page ends the export with its error and leaves no file.

#include <array>
#include <string>

#include "base/json.hpp"
#include "commands/args.hpp"
#include "domains/admin/admin_parameters.hpp"

namespace mirevast::admin {

inline constexpr std::array<ParameterMember, 6> kAuditFilters{{
    {"actorEmail", MemberKind::optional_text},
    {"targetEmail", MemberKind::optional_text},
    {"action", MemberKind::optional_text},
    {"result", MemberKind::optional_text},
    {"since", MemberKind::optional_text},
    {"until", MemberKind::optional_text},
}};
inline constexpr std::array<ParameterMember, 2> kAuditPaging{{
    {"limit", MemberKind::optional_int},
    {"offset", MemberKind::optional_int},
}};

// `filters`: the six filters as read from the call (kAuditFilters). Answers the written file's
// full path.
commands::Arg<std::string> export_admin_audit_log(const commands::Call& call, const Json& filters);

}  // namespace mirevast::admin
