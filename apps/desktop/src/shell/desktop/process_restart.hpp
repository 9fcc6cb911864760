#pragma once
// The process service's restart: the application ends its main loop, then the program replaces
// itself with a fresh start of the (possibly just updated) program file.

#include <filesystem>
#include <string>

namespace mirevast::shell {

// Main thread: marks the restart and asks the application to quit.
void request_restart();

// After the main loop has ended: with a restart asked for, frees the instance's bus name and
// starts `program` (the file the process was started from, read before an update replaced it)
// in this process with the same arguments. Returns when none was asked for or the start failed.
void restart_if_requested(const std::filesystem::path& program, const std::string& application_id,
                          char** argv);

}  // namespace mirevast::shell
