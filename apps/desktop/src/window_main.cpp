#include "shell/desktop/desktop_mode.hpp"

// The window program: started by `mirevast` in its own place when a window is wanted.
int main(int argc, char** argv) {
  return mirevast::shell::run_desktop_mode(argc, argv, mirevast::app::linux_platform);
}
