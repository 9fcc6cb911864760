#pragma once
// A temporary XDG profile whose default browser is support/fake_browser.py: a desktop entry
// for the http and https schemes and the mimeapps.list that makes it their default. The
// variables point this process (and what it starts) at the profile until the object goes.
// GIO reads the XDG folders once per process, so a test sets this up before the first
// address is opened.

#include <filesystem>
#include <string>
#include <vector>

namespace mirevast::testing {

class FakeBrowserProfile {
 public:
  // `mode`: how the browser behaves (see fake_browser.py).
  explicit FakeBrowserProfile(const std::string& mode = "follow");
  ~FakeBrowserProfile();
  FakeBrowserProfile(const FakeBrowserProfile&) = delete;
  FakeBrowserProfile& operator=(const FakeBrowserProfile&) = delete;

  void set_mode(const std::string& mode);
  // The addresses the browser was given, once it has written them (waits up to `seconds`).
  std::vector<std::string> opened(std::size_t at_least = 1, int seconds = 10) const;

 private:
  std::filesystem::path root_;
  std::filesystem::path log_;
};

}  // namespace mirevast::testing
