/*
 * Makes a script the handler of http and https links for this process and the children it starts
 * later, through a desktop entry and a MIME list in a temporary tree that the XDG variables point
 * to. The log file's path goes out by environment too, and opened() polls that file.
 */
#include "support/fake_browser_profile.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace mirevast::testing {

namespace {

void write_file(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

}  // namespace

FakeBrowserProfile::FakeBrowserProfile(const std::string& mode)
    : root_(std::filesystem::temp_directory_path() /
            ("mirevast-fake-browser-" + std::to_string(getpid()))),
      log_(root_ / "opened.txt") {
  const std::string script = std::string(MIREVAST_TEST_SOURCE_DIR) + "/support/fake_browser.py";
  write_file(root_ / "data/applications/fake-browser.desktop",
             "[Desktop Entry]\nType=Application\nName=Fake Browser\nExec=python3 " + script +
                 " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n");
  write_file(root_ / "config/mimeapps.list",
             "[Default Applications]\nx-scheme-handler/http=fake-browser.desktop\n"
             "x-scheme-handler/https=fake-browser.desktop\n");
  setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
  // A directory that is never created, so system-wide desktop entries stay out of the lookup.
  setenv("XDG_DATA_DIRS", (root_ / "none").c_str(), 1);
  setenv("MIREVAST_FAKE_BROWSER_LOG", log_.c_str(), 1);
  set_mode(mode);
}

FakeBrowserProfile::~FakeBrowserProfile() {
  unsetenv("MIREVAST_FAKE_BROWSER");
  unsetenv("MIREVAST_FAKE_BROWSER_LOG");
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::filesystem::remove_all(root_, ignored);
}

void FakeBrowserProfile::set_mode(const std::string& mode) {
  setenv("MIREVAST_FAKE_BROWSER", mode.c_str(), 1);
}

// Rereads the whole log every 50 ms; a missing file counts as no lines. At the deadline it returns
// what is there, perhaps fewer than at_least.
std::vector<std::string> FakeBrowserProfile::opened(std::size_t at_least, int seconds) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    std::vector<std::string> lines;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) {
      lines.push_back(line);
    }
    if (lines.size() >= at_least || std::chrono::steady_clock::now() > deadline) {
      return lines;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace mirevast::testing
