#pragma once
// The desktop window shell: one program per profile, window "main" with the embedded front end,
// the tray, and the links the desktop opens with the program.

#include "app/startup.hpp"

namespace mirevast::shell {

// Runs until the application ends; a second start hands its command line to the program of its
// profile (or of the profile its link names) and exits 0, as does a start on a profile whose
// served page or window runs already. A refused start shows why and exits 1 once that is closed.
int run_desktop_mode(int argc, char** argv, const app::PlatformFactory& platform);

}  // namespace mirevast::shell
