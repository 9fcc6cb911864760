#pragma once
// A throw-away certificate authority and one certificate it signs, for the TLS stand-ins of
// outside services: the code under test trusts the authority's file and checks the served
// certificate's name as it would a real service's. The folder goes with the object.

#include <filesystem>
#include <string>

namespace mirevast::testing {

class TestCertificates {
 public:
  // `prefix` names the folder; `subject_alt_name` is "IP:127.0.0.1" or "DNS:<name>".
  TestCertificates(const std::string& prefix, const std::string& subject_alt_name);
  ~TestCertificates();
  TestCertificates(const TestCertificates&) = delete;
  TestCertificates& operator=(const TestCertificates&) = delete;

  std::filesystem::path ca_file() const { return folder_ / "ca.pem"; }
  std::filesystem::path certificate() const { return folder_ / "leaf.pem"; }
  std::filesystem::path key() const { return folder_ / "leaf.key"; }

 private:
  std::filesystem::path folder_;
};

}  // namespace mirevast::testing
