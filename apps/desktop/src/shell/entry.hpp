#pragma once

namespace mirevast::shell {

// The whole life of the process: picks the shell from the command line
// (`call …`, `--serve [--port N]`) and runs it.
int run(int argc, char** argv);

}  // namespace mirevast::shell
