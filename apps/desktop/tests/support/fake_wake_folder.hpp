#pragma once
// The model folder the fake wake-word helper (support/fake_wake_helper.py) works in: what it
// keeps there (its pid, arguments and the lines it read) and how a test makes it say a line.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/wake_helper.hpp"

namespace mirevast::testing {

inline const std::filesystem::path kFakeWakeHelper =
    std::filesystem::path(MIREVAST_TEST_SOURCE_DIR) / "support" / "fake_wake_helper.py";

class FakeWakeFolder {
 public:
  explicit FakeWakeFolder(std::filesystem::path dir);

  const std::filesystem::path& dir() const { return dir_; }
  // Both model files the listener looks for.
  void add_model() const;
  // The file's text once it exists; none after the wait.
  std::optional<std::string> wait_for(
      const std::string& name, std::chrono::milliseconds within = std::chrono::seconds(10)) const;
  // The text of the file, empty when there is none.
  std::string read(const std::string& name) const;
  void write(const std::string& name, const std::string& text) const;
  // The helper prints these bytes on its standard output.
  void say(const std::string& bytes) const;
  // Until the helper has read a line of exactly this text.
  bool wait_until_read(const std::string& line,
                       std::chrono::milliseconds within = std::chrono::seconds(10)) const;
  // The helper's process id, from its own note; -1 before it started.
  int pid() const;

 private:
  std::filesystem::path dir_;
};

// Whether a process of that id exists at all, a zombie included.
bool process_exists(int pid);

// Starts the fake helper for the folder.
platform::WakeHelperLauncher fake_wake_launcher();

}  // namespace mirevast::testing
