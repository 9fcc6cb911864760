#pragma once
// The real window under a private Xvfb display, driven through WebKitWebDriver. Every window
// test gets its own display, profile and single-instance name, so they run in parallel.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::testing {

// A script: the elements of the open page that stick out of the window on either side, by class; a
// label of the status pill that breaks onto a second line counts too.
inline constexpr const char* kOutOfWindowScript =
    "const out = [...document.querySelectorAll(\"#root .mv-workspace *, #root "
    "[class*='mv-growth']\")]"
    "  .filter(e => { const r = e.getBoundingClientRect();"
    "    return r.width > 0 && (r.left < -1 || r.right > innerWidth + 1); })"
    "  .map(e => e.getAttribute('class'));"
    "const texts = document.createTreeWalker(document.querySelector('.mv-island__pill'), 4);"
    "for (let node; (node = texts.nextNode());) {"
    "  const range = document.createRange(); range.selectNodeContents(node);"
    "  if (range.getClientRects().length > 1) out.push('wrapped ' + node.textContent);"
    "}"
    "return out;";

// Why window tests cannot run here (no Xvfb, no driver, no session bus), or nothing.
std::optional<std::string> desktop_unavailable();

class DesktopSession {
 public:
  // The display's options beside the screen's size ("-extension", "GLX": a display without
  // OpenGL).
  explicit DesktopSession(const std::vector<std::string>& display_options = {});
  ~DesktopSession();
  DesktopSession(const DesktopSession&) = delete;
  DesktopSession& operator=(const DesktopSession&) = delete;

  // Environment entries for the program: the profile, the display, the instance's scope.
  std::vector<std::string> environment() const;
  // An entry ("NAME=value") added to the program's environment; before `open_window`.
  void add_environment(std::string entry) { extra_environment_.push_back(std::move(entry)); }
  const TempProfile& profile() const { return profile_; }
  // The keyring's service name of the programs on this session's profile.
  std::string credential_service() const;
  const std::string& display() const { return display_; }
  // The driver, whose descendants are the driven program and its web process; -1 without one.
  int driver_pid() const { return driver_pid_; }
  // The driver's descendants whose program (the first word of their command line) ends with
  // `program`: the driven program by its path, its web process by "WebKitWebProcess".
  std::vector<int> descendants_running(const std::string& program) const;

  // Starts the driver and a session on the program with the arguments; waits for the page.
  void open_window(const std::vector<std::string>& args);
  // Ends the driver's session and waits until the program has ended.
  bool close_window();
  Json execute(const std::string& script);
  Json execute_async(const std::string& script);  // the script calls arguments[0] with its value
  // Posts the message ({"cmd", "args"}) to the page's bridge as the front end does; its answer.
  Json bridge(const Json& message);
  // Types the text into the first element the CSS selector finds, as keys pressed by a user;
  // "\uE007" is the Enter key.
  void type_into(const std::string& css_selector, const std::string& text);
  // How often the window's web process has crashed, as the program reported it. A crash ends
  // the driver's session with it; the program loads the page again.
  int web_process_crashes() const;
  // Runs `step`. When the web process crashes under it (a software rasterizer does, now and
  // then, on a loaded machine), opens the window again, runs `restore` and the step once more.
  void run_through_a_crash(const std::function<void()>& restore, const std::function<void()>& step);
  // Polls the script until it answers the expected value or the time is up; throws when the
  // driver's session has ended.
  bool wait_for(const std::string& script, const Json& expected,
                std::chrono::milliseconds limit = std::chrono::seconds(30));
  // What the display shows of window "main", as a PNG file.
  void save_screenshot(const std::filesystem::path& file);
  // Moves the window to the display's corner at that outer size.
  void set_window_rect(int width, int height);
  // The same, until the page inside measures that size too: false when it does not in time.
  bool resize_page(int width, int height);

  // The program started without the driver, and waited for: its exit status, or -1 when it
  // had not ended within the settle limit (it is then stopped).
  int run_program(const std::vector<std::string>& args);
  int spawn_program(const std::vector<std::string>& args);  // pid
  // The same on another profile, with this session's display, bus and credential scope.
  int spawn_program_on(const TempProfile& other, const std::vector<std::string>& args);

 private:
  std::filesystem::path runtime_dir() const { return profile_.root() / "runtime"; }
  void end_driver();
  void reopen_window();
  std::filesystem::path window_log() const { return runtime_dir() / "window.log"; }
  bool instance_running() const;
  std::vector<std::string> environment_on(const TempProfile& profile) const;
  Json driver_call(const std::string& method, const std::string& path, const Json& body);

  TempProfile profile_;
  int xvfb_pid_ = -1;
  std::string display_;
  std::string scope_;
  std::vector<std::string> extra_environment_;
  int driver_pid_ = -1;
  std::uint16_t driver_port_ = 0;
  std::string session_;
  std::vector<std::string> window_args_;
};

// The greetings of a first start pass by: the identity is saved complete, the splashes (the
// welcome and each module page's entry) and the tour count as seen, and the page reloads at
// `hash` ("#/chat"). False when the identity was not saved.
bool pass_first_start(DesktopSession& session, const std::string& hash);

// A probe of `ui/e2e/probes/` (`name`: "glowCutBy.js"), which the browser tests ask too, as a
// script that answers its value.
std::string page_probe(const std::string& name);

}  // namespace mirevast::testing
