#pragma once
// The program under measurement, started on a throw-away profile: in serve mode (the printed
// address gives port and token) or as a window on a given X display. Run the benchmarks inside
// a session bus with an unlocked keyring (scripts/with-keyring), as the program keeps its
// database key there.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace mirevast::bench {

struct Served {
  pid_t pid = -1;
  int port = 0;
  std::string token;
};

// Aborts when the program does not print its address.
Served start_serve(const std::filesystem::path& profile);
pid_t start_window(const std::filesystem::path& profile, const std::string& display);
void stop_program(pid_t pid);

// A private Xvfb; answers its pid and display name (":N").
std::pair<pid_t, std::string> start_display();

}  // namespace mirevast::bench
