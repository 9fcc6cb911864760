#pragma once
// The desktop window shell: one instance per user session, window "main" with the embedded
// front end, the tray, and the links the desktop opens with the program.

#include "app/startup.hpp"

namespace mirevast::shell {

// Runs until the application ends; a second start hands its command line to the running
// instance and exits 0, as does a start on a profile whose served page or window runs already.
int run_desktop_mode(int argc, char** argv, const app::PlatformFactory& platform);

}  // namespace mirevast::shell
