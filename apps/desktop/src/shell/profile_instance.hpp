#pragma once
// One program per profile. The program running on a data folder holds a Unix socket in the
// abstract namespace named after that folder: no second process can hold the name, and the
// system drops it with its process, killed or not, so no claim outlives its program. A second
// start connects to it and is handed over: a window comes forward, a served page's address is
// told; a `call` holds the profile only for its short run, and a start meeting one waits for it.
// Both ends check that the other runs as the same user, since any user may reach the namespace.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <variant>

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
};

// The profile held by this process until the value goes. It answers "starting" until
// `answer_with` says otherwise.
class ProfileClaim {
 public:
  // Made by claim_this_profile from the socket it bound and listens on.
  explicit ProfileClaim(int socket);
  ProfileClaim(const ProfileClaim&) = delete;
  ProfileClaim& operator=(const ProfileClaim&) = delete;
  ~ProfileClaim();

  // Each second start is answered with what `answer` returns, called on the claim's own thread:
  // a window brings itself forward through its main loop from there.
  void answer_with(std::function<RunningProgram()> answer);

 private:
  void answer_callers();
  RunningProgram current_answer();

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

// The claim on the profile of runtime::data_dir() for this start, or the exit status it ends
// with: 0 once handed over, 1 after a German text on standard error when refused or when neither
// can be had.
std::variant<std::unique_ptr<ProfileClaim>, int> claim_this_profile(BesideRunning beside);

}  // namespace mirevast::shell
