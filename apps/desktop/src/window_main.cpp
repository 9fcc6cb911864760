#include "shell/desktop/desktop_mode.hpp"
#include "shell/test_authority.hpp"

// The window program: started by `mirevast` in its own place when a window is wanted.
int main(int argc, char** argv) {
#ifdef MIREVAST_TRUSTS_TEST_CA
  mirevast::shell::trust_test_authority_from_environment();
#endif
  return mirevast::shell::run_desktop_mode(argc, argv, mirevast::app::linux_platform);
}
