#pragma once
// The export of the administration audit trail: it pages through the whole filtered trail (up
// to 20,000 entries) and saves it with a summary as one JSON file in the "exports" folder of
// the data location. Nothing is written before the last page has
// arrived; a failed page ends the export with its error and leaves no file.

#include <expected>
#include <string>

#include "base/json.hpp"
#include "domains/admin/admin_error.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::admin {

// `filters`: the six filters as the command read them. Answers the written file's full path.
std::expected<std::string, AdminError> export_admin_audit_log(const runtime::AppState& state,
                                                              const Json& filters);

}  // namespace mirevast::admin
