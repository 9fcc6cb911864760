#pragma once
// The front end's commands on the account's website projects: list and create projects, list,
// read, write and delete their files, the preview's path, a project generated from a site
// requirement, the check and its safe fixes.

#include "commands/registry.hpp"

namespace mirevast::coding {

void register_coding_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::coding
