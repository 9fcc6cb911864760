/*
 * Names a process so that the name cannot pass to a later one: a marker joins boot id, process id
 * and start time, as in "boot/42/900". `running` takes a marker apart and compares each part with
 * what /proc says now.
 */
#include "platform/linux/proc_process_markers.hpp"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace mirevast::platform {

namespace {

// A file that cannot be opened gives an empty line, which `process_start` takes for no such
// process.
std::string first_line(const std::string& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

std::string boot_id() {
  return first_line("/proc/sys/kernel/random/boot_id");
}

struct ProcessStart {
  char state = '?';
  std::string ticks;
};

// The state and start time of /proc/<pid>/stat; the name before them may hold any character,
// so the fields are counted from its closing parenthesis.
std::optional<ProcessStart> process_start(long pid) {
  const std::string stat = first_line("/proc/" + std::to_string(pid) + "/stat");
  // Searched from the end, because a name may itself hold a parenthesis: "42 (a) b) S 1" must
  // leave " S 1".
  const auto name_end = stat.rfind(')');
  if (name_end == std::string::npos) {
    return std::nullopt;
  }
  std::istringstream fields(stat.substr(name_end + 1));
  ProcessStart start;
  fields >> start.state;
  std::string field;
  // Fields 4 to 21 lie between the state (3) and the start time (22).
  for (int i = 4; i <= 22 && fields >> field; ++i) {
    if (i == 22) {
      start.ticks = field;
    }
  }
  if (start.ticks.empty()) {
    return std::nullopt;
  }
  return start;
}

std::string marker_of(const std::string& boot, long pid, const std::string& ticks) {
  return boot + "/" + std::to_string(pid) + "/" + ticks;
}

}  // namespace

std::string ProcProcessMarkers::own() {
  // Empty when /proc cannot be read.
  return of(::getpid()).value_or(std::string());
}

std::optional<std::string> ProcProcessMarkers::of(long pid) {
  const auto start = process_start(pid);
  if (!start) {
    return std::nullopt;
  }
  return marker_of(boot_id(), pid, start->ticks);
}

bool ProcProcessMarkers::running(std::string_view marker) {
  const auto first = marker.find('/');
  const auto second = marker.find('/', first == std::string_view::npos ? first : first + 1);
  if (first == std::string_view::npos || second == std::string_view::npos) {
    return false;
  }
  long pid = 0;
  const std::string_view digits = marker.substr(first + 1, second - first - 1);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
  // The whole middle part must be a positive number; "42x" is refused.
  if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0) {
    return false;
  }
  if (marker.substr(0, first) != boot_id()) {
    return false;  // named before the last boot
  }
  const auto start = process_start(pid);
  // Process 42 started at tick 1500 does not match "boot/42/900": the id has been given out again.
  // State X is a dead process.
  return start && start->state != 'Z' && start->state != 'X' &&
         marker.substr(second + 1) == start->ticks;
}

}  // namespace mirevast::platform
