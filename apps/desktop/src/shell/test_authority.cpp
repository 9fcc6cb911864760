/*
 * Passes the file named by the environment to the HTTP client; unset and empty both change
 * nothing.
 */
#include "shell/test_authority.hpp"

#include <cstdlib>

#include "net/http_client.hpp"

namespace mirevast::shell {

void trust_test_authority_from_environment() {
  if (const char* ca = std::getenv("MIREVAST_TEST_CA_FILE"); ca != nullptr && *ca != '\0') {
    net::trust_extra_ca_file(ca);
  }
}

}  // namespace mirevast::shell
