#pragma once
// One program per profile. The program running on a data folder holds two things the system
// drops with its process, killed or not, so no claim outlives its program: a lock on the folder,
// which every start of the user sees, in whatever network namespace (a container, a sandboxed
// terminal), and a Unix socket in the abstract namespace named after the folder, which a start in
// the same network namespace reaches. A second start connects to it and is handed over: a window
// comes forward, a served page's address is told; a `call` holds the profile only for its short
// run, and a start meeting one waits for it. A start that meets the lock but not the socket is in
// another network namespace than the holder, and is refused. Beside the lock the holder keeps a
// record of its process, so a start can name the program it waited for. Both ends of the socket
// check that the other runs as the same user, since any user may reach the namespace.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "app/startup_failure.hpp"
#include "base/file_lock.hpp"

namespace mirevast::shell {

// What the program holding the profile answers a second start.
struct RunningProgram {
  enum class Kind {
    starting,  // still on its way up: asked again shortly
    serve,     // serving the front end at `address`
    window,    // its window, which it brings forward
    call,      // a `call` run, over soon
  };
  Kind kind = Kind::starting;
  std::string address;  // of serve: the page's address with its token
  std::string doing{};  // of starting: the long work under way (an upgrade), one line of German
};

// The profile held by this process until the value goes. It answers "starting" until
// `answer_with` says otherwise.
class ProfileClaim {
 public:
  // Made by claim_this_profile from the lock it took on the data folder and the socket it bound
  // and listens on; writes the record of this process beside the lock until the value goes.
  ProfileClaim(std::filesystem::path data_dir, base::FileLock lock, int socket);
  ProfileClaim(const ProfileClaim&) = delete;
  ProfileClaim& operator=(const ProfileClaim&) = delete;
  ~ProfileClaim();

  // Each second start is answered with what `answer` returns, called on the claim's own thread:
  // a window brings itself forward through its main loop from there.
  void answer_with(std::function<RunningProgram()> answer);
  // While the program is on its way up: second starts are told the long work under way.
  void answer_starting(std::string doing);

 private:
  void answer_callers();
  RunningProgram current_answer();

  const std::filesystem::path data_dir_;
  base::FileLock lock_;
  const int socket_;
  // A byte written here ends the answering thread.
  int stop_read_ = -1;
  int stop_write_ = -1;
  std::function<RunningProgram()> answer_;
  std::mutex answer_lock_;
  std::thread answering_;
};

// What a start does when a program runs on its profile already: hand itself over to it (a
// window or serve start: the address of the served page is printed, or the window comes
// forward), or refuse to run beside it (a call).
enum class BesideRunning { hand_over, refuse };

// The start ended by handing itself over to the running program.
struct HandedOver {};

// The claim on the profile of runtime::data_dir() for this start; handed over once the running
// program took it; or refused with the German text of why: beside a running program (a call),
// with the holder in another network namespace, with a holder that does not answer or does not
// come up within hand_over_wait(), or when the system refuses the lock or the socket.
using ProfileOutcome = std::variant<std::unique_ptr<ProfileClaim>, HandedOver, app::StartupFailure>;
ProfileOutcome claim_profile_of_start(BesideRunning beside);

// The same for the starts without a window: the claim, or the exit status they end with, 0 once
// handed over, 1 after the refusal's text on standard error.
std::variant<std::unique_ptr<ProfileClaim>, int> claim_this_profile(BesideRunning beside);

// How long a second start waits for the program on its profile to come up, to end its call or
// to answer at all: 150 seconds, or fewer seconds as MIREVAST_HAND_OVER_WAIT_S says (a value
// above that or not a number counts as unset).
std::chrono::milliseconds hand_over_wait();

// The text of a start whose running program (of that process id, when known) has not answered
// for `waited`: it hangs or was stopped.
std::string unanswered_text(std::optional<long> pid, std::chrono::milliseconds waited);

}  // namespace mirevast::shell
