#pragma once
// The process entry's one call.

#include "app/startup.hpp"

namespace mirevast::shell {

// The whole life of the process: picks the shell from the command line
// (`call …`, `--serve [--port N]`) and runs it on the platform services the factory makes; a
// start with a display and neither of them becomes the window program.
int run(int argc, char** argv, const app::PlatformFactory& platform = app::linux_platform);

}  // namespace mirevast::shell
