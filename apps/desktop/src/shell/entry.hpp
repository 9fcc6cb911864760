#pragma once

namespace mirevast::shell {

// The whole life of the process: picks the shell from the command line
// (`call …`, `--serve [--port N]`) and runs it; a start with a display and neither of them
// becomes the window program.
int run(int argc, char** argv);

}  // namespace mirevast::shell
