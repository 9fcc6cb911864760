#include "support/killed_process.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/linux/proc_process_markers.hpp"

namespace mirevast::testing {

std::string killed_process_marker() {
  const pid_t child = ::fork();
  if (child == 0) {
    ::pause();
    ::_exit(0);
  }
  if (child < 0) {
    return {};
  }
  const std::string marker = platform::ProcProcessMarkers().of(child).value_or("");
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return marker;
}

}  // namespace mirevast::testing
