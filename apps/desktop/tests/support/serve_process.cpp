#include "support/serve_process.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <regex>
#include <stdexcept>

namespace mirevast::testing {

ServeProcess::ServeProcess(const TempProfile& profile)
    : child_(spawn_program(profile, {"--serve", "--port", "0"})) {
  char c = 0;
  while (read(child_.stdout_fd, &c, 1) == 1 && c != '\n') {
    address_ += c;
  }
  std::smatch m;
  static const std::regex kAddress(R"(^http://127\.0\.0\.1:(\d+)/#token=([0-9a-f]{64})$)");
  if (!std::regex_match(address_, m, kAddress)) {
    throw std::runtime_error("serve mode printed no address: " + address_);
  }
  port_ = static_cast<std::uint16_t>(std::stoi(m[1]));
  token_ = m[2];
}

ServeProcess::~ServeProcess() {
  kill(child_.pid, SIGTERM);
  int status = 0;
  waitpid(child_.pid, &status, 0);
  close(child_.stdout_fd);
}

}  // namespace mirevast::testing
