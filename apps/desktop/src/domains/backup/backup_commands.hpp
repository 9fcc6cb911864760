#pragma once
// The backup and restore commands: create_backup, stage_restore, has_pending_restore.

#include "commands/registry.hpp"

namespace mirevast::backup {

void register_backup_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::backup
