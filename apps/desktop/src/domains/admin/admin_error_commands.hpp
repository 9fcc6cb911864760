#pragma once
// The command edge's half of AdminError: the failure the front end shows for it. Domain code never
// builds one; the commands that meet the error include this.

#include "commands/command_error.hpp"
#include "domains/admin/admin_error.hpp"

namespace mirevast::admin {

// The description, then " (MV-<reference>)" when the error has one; never a code. A request
// that was never sent answers the shared texts of the database and the session.
commands::CommandError to_failure(const AdminError& error);

}  // namespace mirevast::admin
