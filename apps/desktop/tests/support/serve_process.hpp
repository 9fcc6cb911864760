#pragma once
// `mirevast --serve` as a child process on a throw-away profile, with the address it printed.

#include <cstdint>
#include <string>

#include "support/temp_profile.hpp"

namespace mirevast::testing {

class ServeProcess {
 public:
  explicit ServeProcess(const TempProfile& profile);
  ~ServeProcess();  // SIGTERM, then reap
  ServeProcess(const ServeProcess&) = delete;
  ServeProcess& operator=(const ServeProcess&) = delete;

  int pid() const { return child_.pid; }
  std::uint16_t port() const { return port_; }
  const std::string& token() const { return token_; }
  const std::string& address() const { return address_; }  // the printed line

 private:
  SpawnedProgram child_;
  std::string address_;
  std::uint16_t port_ = 0;
  std::string token_;
};

}  // namespace mirevast::testing
