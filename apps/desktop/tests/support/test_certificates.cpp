/*
 * Runs the openssl program three times in a new folder: a self-signed authority, a leaf key with
 * its signing request, then the authority's signature on that request. The signing step comes last
 * because it reads files from both earlier ones. A non-zero exit throws and ends the construction.
 */
#include "support/test_certificates.hpp"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace mirevast::testing {

namespace {

namespace fs = std::filesystem;

void run_openssl(const fs::path& folder, const std::string& arguments) {
  const std::string command = "cd '" + folder.string() + "' && openssl " + arguments;
  if (std::system((command + " >/dev/null 2>&1").c_str()) != 0) {
    throw std::runtime_error("openssl failed: " + command);
  }
}

fs::path fresh_certificate_folder(const std::string& prefix) {
  static std::atomic<int> made = 0;
  // The process id keeps test programs running side by side apart, and the counter keeps objects
  // within one process apart.
  const fs::path folder =
      fs::temp_directory_path() /
      ("mirevast-" + prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(made++));
  fs::create_directories(folder);
  return folder;
}

}  // namespace

TestCertificates::TestCertificates(const std::string& prefix, const std::string& subject_alt_name)
    : folder_(fresh_certificate_folder(prefix)) {
  const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
  // Keeps what follows the first colon: "DNS:localhost" gives "localhost". Without a colon, npos +
  // 1 wraps to 0 and the whole string stays.
  const std::string name = subject_alt_name.substr(subject_alt_name.find(':') + 1);
  run_openssl(folder_, "req -x509" + ec +
                           " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Stand-in CA' -addext "
                           "'basicConstraints=critical,CA:TRUE' -addext "
                           "'keyUsage=critical,keyCertSign,cRLSign'");
  run_openssl(folder_, "req" + ec + " -keyout leaf.key -out leaf.csr -subj '/CN=" + name + "'");
  std::ofstream(folder_ / "leaf.ext")
      << "subjectAltName=" << subject_alt_name << "\nbasicConstraints=CA:FALSE\n";
  run_openssl(folder_,
              "x509 -req -days 2 -in leaf.csr -CA ca.pem -CAkey ca.key -CAcreateserial -extfile "
              "leaf.ext -out leaf.pem");
}

TestCertificates::~TestCertificates() {
  std::error_code ignored;
  fs::remove_all(folder_, ignored);
}

}  // namespace mirevast::testing
