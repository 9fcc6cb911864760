#pragma once
// The front end's two commands around moving local data into the cloud account:
// detect_local_data_for_migration (which local data a move concerns; works signed out and
// sends nothing) and migrate_local_data_to_cloud (runs the move and answers its report).

#include "commands/registry.hpp"

namespace mirevast::local_migration {

void register_local_migration_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::local_migration
