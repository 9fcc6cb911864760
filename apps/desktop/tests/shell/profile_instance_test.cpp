// One program per profile: a second start is handed to the one that runs there and ends, a call
// does not run beside it, two starts at once make one program, a killed program leaves nothing
// that holds the next start back, a start in another network namespace does not run beside it,
// and a stopped one is told of within the wait.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <thread>
#include <vector>

#include "support/serve_process.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kRunsNote =
    "  (Mirevast läuft auf diesem Profil schon; das ist seine Adresse)";

// The profile's plain start serves: no display, as on a server.
void without_display(TempProfile& profile) {
  profile.set_variable("DISPLAY", "");
  profile.set_variable("WAYLAND_DISPLAY", "");
}

std::string kept_port(const TempProfile& profile) {
  std::ifstream in(profile.data_dir() / "serve-port");
  std::string port;
  std::getline(in, port);
  return port;
}

TEST(ProfileInstance, ASecondStartNamesTheServedPageAndEndsAndNoCallRunsBesideIt) {
  TempProfile profile;
  without_display(profile);
  ServeProcess first(profile, {});
  wait_until_answering(first);
  const std::string port = kept_port(profile);

  for (const std::vector<std::string>& second : {std::vector<std::string>{"--serve"}, {}}) {
    const ProgramResult handed = run_program(profile, second);
    EXPECT_EQ(handed.exit_code, 0);
    EXPECT_EQ(handed.out, first.address() + std::string(kRunsNote) + "\n");
  }

  const ProgramResult call = run_program_keeping_stderr(profile, {"call", "get_runtime_mode"});
  EXPECT_EQ(call.exit_code, 1);
  EXPECT_EQ(call.out, "");
  EXPECT_NE(
      call.err.find("Mirevast läuft auf diesem Profil schon im Browser unter http://127.0.0.1:" +
                    std::to_string(first.port()) + "/."),
      std::string::npos)
      << call.err;
  EXPECT_EQ(call.err.find(first.token()), std::string::npos) << call.err;

  wait_until_answering(first);
  EXPECT_EQ(kept_port(profile), port);
}

struct Started {
  SpawnedProgram child;
  std::string line;
};

int exit_status(int pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(ProfileInstance, TwoStartsAtOnceMakeOneProgramAndAKilledOneHoldsNothingBack) {
  TempProfile profile;
  Started starts[2] = {{spawn_program(profile, {"--serve"}), {}},
                       {spawn_program(profile, {"--serve"}), {}}};
  const auto until = std::chrono::steady_clock::now() + 60s;
  for (Started& start : starts) {
    start.line = first_line(start.child.stdout_fd, until);
  }
  const bool first_serves = starts[1].line.ends_with(kRunsNote);
  Started& serving = starts[first_serves ? 0 : 1];
  Started& handed = starts[first_serves ? 1 : 0];
  ASSERT_TRUE(
      std::regex_match(serving.line, std::regex(R"(http://127\.0\.0\.1:\d+/#token=[0-9a-f]{64})")))
      << serving.line << " / " << handed.line;
  EXPECT_EQ(handed.line, serving.line + std::string(kRunsNote));
  EXPECT_EQ(exit_status(handed.child.pid), 0);
  ::close(handed.child.stdout_fd);

  ::kill(serving.child.pid, SIGKILL);
  exit_status(serving.child.pid);
  ::close(serving.child.stdout_fd);
  ServeProcess next(profile, {});
  EXPECT_EQ(next.note(), "");
  EXPECT_EQ(std::to_string(next.port()), kept_port(profile));
  wait_until_answering(next);
}

TEST(ProfileInstance, AStartInAnotherNetworkNamespaceDoesNotRunBesideTheProgram) {
  if (::geteuid() != 0 || std::system("unshare --net true 2>/dev/null") != 0) {
    GTEST_SKIP() << "a network namespace of its own needs root and unshare (util-linux)";
  }
  TempProfile profile;
  without_display(profile);
  ServeProcess first(profile, {});
  wait_until_answering(first);

  // The socket the program answers on is not there; the lock on its data folder is. A start
  // that ran beside the program would not end by itself.
  for (const std::vector<std::string>& start :
       {std::vector<std::string>{"call", "get_runtime_mode"}, {"--serve"}}) {
    std::vector<std::string> args{"30", "unshare", "--net", profile.program()};
    args.insert(args.end(), start.begin(), start.end());
    const ProgramResult refused = run_program_keeping_stderr("timeout", profile, args);
    EXPECT_EQ(refused.exit_code, 1) << start[0];
    EXPECT_EQ(refused.out, "") << start[0];
    EXPECT_NE(refused.err.find("Mirevast läuft auf diesem Profil schon (Prozess " +
                               std::to_string(first.pid()) + "), aber in einer anderen Umgebung"),
              std::string::npos)
        << refused.err;
  }
  wait_until_answering(first);
}

struct WaitingStart {
  int pid = -1;
  std::filesystem::path err;
};

// The exit status, or nothing when the start had not ended by then (it is killed).
std::optional<int> status_by(int pid, std::chrono::steady_clock::time_point until) {
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() >= until) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(20ms);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(ProfileInstance, EveryStartMeetingAStoppedProgramSaysSoWithinTheWait) {
  TempProfile profile;
  without_display(profile);
  ServeProcess first(profile, {});
  wait_until_answering(first);
  profile.set_variable("MIREVAST_HAND_OVER_WAIT_S", "2");
  ::kill(first.pid(), SIGSTOP);

  // More than the program's queue of connections holds, all at once.
  std::vector<WaitingStart> starts(24);
  for (std::size_t i = 0; i < starts.size(); ++i) {
    starts[i].err = profile.root() / ("start-" + std::to_string(i) + ".err");
    starts[i].pid = spawn_child({profile.program(), "--serve"}, profile.environment(),
                                {.stderr_file = starts[i].err.c_str(), .end_with_parent = true})
                        .pid;
  }
  // The wait and the starts' own start-up on a loaded machine.
  const auto until = std::chrono::steady_clock::now() + 20s;
  const std::string told = "Mirevast läuft auf diesem Profil schon (Prozess " +
                           std::to_string(first.pid()) +
                           "), antwortet aber seit 2 Sekunden nicht: Es hängt oder ist angehalten.";
  for (const WaitingStart& start : starts) {
    EXPECT_EQ(status_by(start.pid, until), 1);
    std::ifstream in(start.err);
    const std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(err.find(told), std::string::npos) << err;
  }
  ::kill(first.pid(), SIGCONT);
  wait_until_answering(first);
}

}  // namespace
}  // namespace mirevast::testing
