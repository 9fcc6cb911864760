/*
 * Passes the command line to the shell and returns its result as exit status.
 */
#include "shell/entry.hpp"
#include "shell/test_authority.hpp"

int main(int argc, char** argv) {
#ifdef MIREVAST_TRUSTS_TEST_CA
  mirevast::shell::trust_test_authority_from_environment();
#endif
  return mirevast::shell::run(argc, argv);
}
