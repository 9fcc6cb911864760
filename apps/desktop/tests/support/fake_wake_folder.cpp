/*
 * Exchanges files with a helper process through one folder: the test writes model files and lines
 * to say, and polls for what the helper leaves there. The polling methods look every 5 ms until a
 * steady-clock deadline, so a wall-clock change cannot stretch or cut the wait.
 */
#include "support/fake_wake_folder.hpp"

#include <fstream>
#include <sstream>
#include <thread>

#include "platform/linux/wake_helper_process.hpp"

namespace mirevast::testing {

FakeWakeFolder::FakeWakeFolder(std::filesystem::path dir) : dir_(std::move(dir)) {
  std::filesystem::create_directories(dir_);
}

void FakeWakeFolder::add_model() const {
  write("encoder.onnx", "model");
  write("keywords.txt", "hey mirevast\n");
}

std::string FakeWakeFolder::read(const std::string& name) const {
  std::ifstream in(dir_ / name, std::ios::binary);
  std::ostringstream text;
  // A missing file streams nothing, so it reads the same as an empty one.
  text << in.rdbuf();
  return text.str();
}

void FakeWakeFolder::write(const std::string& name, const std::string& text) const {
  std::ofstream(dir_ / name, std::ios::binary) << text;
}

std::optional<std::string> FakeWakeFolder::wait_for(const std::string& name,
                                                    std::chrono::milliseconds within) const {
  const auto deadline = std::chrono::steady_clock::now() + within;
  // With a wait of zero the loop is not entered, and the result is none even if the file exists.
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(dir_ / name)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));  // written whole by then
      return read(name);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return std::nullopt;
}

void FakeWakeFolder::say(const std::string& bytes) const {
  // Renamed into place, so the helper never reads half of it.
  write("say.part", bytes);
  // A rename within one folder replaces the target in one step, so a "say" still lying there is
  // overwritten.
  std::filesystem::rename(dir_ / "say.part", dir_ / "say");
}

bool FakeWakeFolder::wait_until_read(const std::string& line,
                                     std::chrono::milliseconds within) const {
  const auto deadline = std::chrono::steady_clock::now() + within;
  while (std::chrono::steady_clock::now() < deadline) {
    // The added newline keeps a line that is only partly written from matching.
    if (read("helper-stdin").find(line + "\n") != std::string::npos) {
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

int FakeWakeFolder::pid() const {
  const std::string text = read("helper-pid");
  // An empty note counts as not started; other text must begin with a number, or stoi throws.
  return text.empty() ? -1 : std::stoi(text);
}

bool process_exists(int pid) {
  // Rejects the -1 that pid() gives before the start.
  return pid > 0 && std::filesystem::exists("/proc/" + std::to_string(pid));
}

platform::WakeHelperLauncher fake_wake_launcher() {
  return [](const std::filesystem::path& dir, const std::filesystem::path& keywords,
            const std::optional<std::string>& device, platform::WakeCallbacks callbacks) {
    return platform::spawn_wake_helper(kFakeWakeHelper, dir, keywords, device,
                                       std::move(callbacks));
  };
}

}  // namespace mirevast::testing
