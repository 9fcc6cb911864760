#pragma once
// The child of a kill test: this test program run again with only its writer test selected and
// the variables that tell the writer what to write, its output dropped. The writer reports
// through a pipe once it is inside its loop, so that no kill lands before it writes.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mirevast::testing {

struct WriterChild {
  pid_t pid = -1;
  int ready = -1;  // read end of the writer's ready pipe
};

// Runs the test named by `writer_test` ("Suite.Test") with `variables` added to the environment.
WriterChild spawn_writer_child(std::string_view writer_test,
                               const std::vector<std::pair<std::string, std::string>>& variables);

// In the parent: waits until the writer says it is writing (30 s at most: under load it may take
// longer to start than the longest delay), lets it write for `delay`, then kills it with
// SIGKILL and reaps it. False when it never said it was writing.
bool kill_while_writing(const WriterChild& writer, std::chrono::milliseconds delay);

// In the writer: says that it is inside its loop.
void report_writing();

}  // namespace mirevast::testing
