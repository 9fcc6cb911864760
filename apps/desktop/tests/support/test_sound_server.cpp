#include "support/test_sound_server.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "support/child_process.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::testing {

namespace {

constexpr std::size_t kBytesPer10ms = 480 * 2 * 2;  // 48 kHz, two channels, 16 bits

bool tool_on_path(const char* program) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path == nullptr ? "" : path;
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::filesystem::path dir(rest.substr(0, colon));
    if (::access((dir / program).c_str(), X_OK) == 0) {
      return true;
    }
    rest = colon == std::string_view::npos ? "" : rest.substr(colon + 1);
  }
  return false;
}

std::filesystem::path make_folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "mirevast-sound-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp failed");
  }
  return pattern;
}

int read_pid(const std::filesystem::path& file) {
  int pid = -1;
  std::ifstream(file) >> pid;
  return pid;
}

// The daemon is not our child: once it has ended it may linger as a zombie until whoever
// adopted it reaps it, which counts as gone.
bool running(int pid) {
  if (::kill(pid, 0) != 0) {
    return false;
  }
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto after_name = line.rfind(')');
  return after_name == std::string::npos || line.substr(after_name + 2, 1) != "Z";
}

bool gone_within(int pid, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (running(pid)) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace

bool TestSoundServer::installed() {
  return tool_on_path("pulseaudio");
}

TestSoundServer::TestSoundServer() : folder_(make_folder()) {
  const std::string mic = (folder_ / "mic.fifo").string();
  // The daemon keeps its socket, pid and cookie in the folder: the outer session's runtime
  // folder and any sound server it names are left out. It gets no session bus either, where
  // the servers of tests running side by side would claim one name.
  std::vector<std::string> env;
  for (const std::string& entry : current_environment()) {
    if (!entry.starts_with("XDG_RUNTIME_DIR=") && !entry.starts_with("HOME=") &&
        !entry.starts_with("PULSE_") && !entry.starts_with("DBUS_SESSION_BUS_ADDRESS=")) {
      env.push_back(entry);
    }
  }
  env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + (folder_ / "no-bus").string());
  env.push_back("XDG_RUNTIME_DIR=" + folder_.string());
  env.push_back("HOME=" + folder_.string());
  const std::vector<std::string> argv = {
      "pulseaudio",
      "--daemonize=yes",
      "--exit-idle-time=-1",
      "-n",
      "--use-pid-file=yes",
      "--load=module-native-protocol-unix auth-anonymous=1",
      "--load=module-null-sink sink_name=testspk "
      "sink_properties=device.description=TestLautsprecher",
      "--load=module-pipe-source source_name=testmic file=" + mic +
          " format=s16le rate=48000 channels=2 source_properties=device.description=TestMikrofon"};
  // The starting process waits until the daemon is up, then ends with its outcome.
  const SpawnedProgram starter = spawn_child(argv, env, {.quiet_stderr = true});
  int status = 0;
  ::waitpid(starter.pid, &status, 0);
  pid_ = read_pid(folder_ / "pulse" / "pid");
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || pid_ <= 0) {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);  // up, but its starter says otherwise: no server is left behind
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    throw std::runtime_error("the test sound server did not start");
  }
}

TestSoundServer::~TestSoundServer() {
  if (::kill(pid_, SIGTERM) == 0 && !gone_within(pid_, std::chrono::seconds(5))) {
    ::kill(pid_, SIGKILL);
    gone_within(pid_, std::chrono::seconds(5));
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string TestSoundServer::address() const {
  return "unix:" + (folder_ / "pulse" / "native").string();
}

void TestSoundServer::speak(std::string_view raw) const {
  // The server holds the pipe open itself, so opening it does not wait for a reader. While
  // nobody records, the server stops reading it: what does not fit is dropped, as a real
  // microphone's sound would be, rather than the writer waiting for good.
  const int fd = ::open((folder_ / "mic.fifo").c_str(), O_WRONLY | O_NONBLOCK);
  if (fd < 0) {
    throw std::runtime_error("cannot open the test microphone");
  }
  auto next = std::chrono::steady_clock::now();
  for (std::size_t at = 0; at < raw.size(); at += kBytesPer10ms) {
    // Pieces below the pipe's atomic size go in whole or not at all.
    const std::string_view piece = raw.substr(at, kBytesPer10ms);
    if (::write(fd, piece.data(), piece.size()) < 0 && errno != EAGAIN) {
      ::close(fd);
      throw std::runtime_error("cannot write the test microphone");
    }
    next += std::chrono::milliseconds(10);
    std::this_thread::sleep_until(next);
  }
  ::close(fd);
}

std::string spoken_german(std::string_view text, double silence_before_s, double silence_after_s) {
  const std::string command = "espeak-ng -v de --stdout '" + std::string(text) +
                              "' | sox -q -t wav - -t raw -r 48000 -c 2 -e signed -b 16 - pad " +
                              std::to_string(silence_before_s) + " " +
                              std::to_string(silence_after_s);
  std::string raw = shell_output(command);
  if (raw.empty()) {
    throw std::runtime_error("espeak-ng or sox gave no audio");
  }
  return raw;
}

std::string silence(double seconds) {
  const auto pieces = static_cast<std::size_t>(seconds * 100);
  return std::string(pieces * kBytesPer10ms, '\0');
}

}  // namespace mirevast::testing
