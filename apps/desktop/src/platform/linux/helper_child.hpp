#pragma once
// A helper program started beside the program with its standard input, output and error as
// pipes: the speech-synthesis and wake-word helpers. The arguments go to the program as they
// are, one element each (posix_spawn), so no shell ever reads a device name or a path.

#include <sys/types.h>

#include <expected>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/voice_error.hpp"

namespace mirevast::platform {

struct HelperChild {
  pid_t pid = -1;
  int input = -1;   // our end of its standard input
  int output = -1;  // our end of its standard output
  int errors = -1;  // our end of its standard error
};

// argv[0] is the program's path; environment and working folder are ours. The error is a
// helper failure with the system's text.
std::expected<HelperChild, VoiceError> start_helper_child(const std::vector<std::string>& argv);

// Ends it at once and collects its exit, so no zombie is left.
void kill_and_reap(pid_t pid);

// Collects its exit when it ends by itself within the wait; true when it has.
bool reap_within(pid_t pid, int milliseconds);

// Writes all of it; a helper that has gone answers with a helper failure (the system's text),
// not with SIGPIPE, which would end the program.
std::expected<void, VoiceError> write_all(int fd, std::string_view bytes);

void close_all(std::initializer_list<int> fds);

}  // namespace mirevast::platform
