#pragma once
// The desktop the assistant acts on for the user: the top-level windows and the one in front,
// synthetic keyboard and mouse input, the control that has the keyboard, programs started
// without a shell, the trash and the file manager. Without a display there are no windows and
// input reaches nothing; starting programs and the trash work all the same.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_reach.hpp"

namespace mirevast::platform {

using WindowHandle = std::uint64_t;

struct DesktopWindow {
  WindowHandle handle = 0;
  std::string title;                 // empty when it has none
  std::optional<std::string> image;  // real path of its process's executable
  std::string wm_instance;           // the two names of WM_CLASS
  std::string wm_class;
};

// Screen coordinates; right and bottom lie just outside.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

enum class ControlRole { text, password_text, push_button, other };

// The accessible control that has the keyboard in the program of the window in front.
struct FocusedControl {
  ControlRole role = ControlRole::other;
  bool editable = false;
  bool has_selection = false;  // text is marked in it
};

// A program started here. Its exit is collected as soon as it ends, so no zombie stays.
class StartedProcess {
 public:
  virtual ~StartedProcess() = default;
  virtual int pid() const = 0;
  // None while it runs; its exit code once it ended (128 + the signal when one ended it).
  virtual std::optional<int> exit_code() const = 0;
};

// Why a confined run did not start.
struct ConfinedRunError {
  enum class Kind {
    not_started,  // the system's text in detail
    unconfined,   // the kernel cannot hold the file rules: nothing is run without them
    unshown,      // no view of the shown folder could be made: nothing is run without it
  };
  Kind kind = Kind::not_started;
  std::string detail;
};

struct CapturedRun {
  int exit_code = 0;
  std::string output;  // at most the limit's bytes each
  std::string errors;
  bool output_cut = false;
  bool errors_cut = false;
  bool timed_out = false;
};

class DesktopControl {
 public:
  virtual ~DesktopControl() = default;

  // Visible top-level windows, from the bottom of the stack to the top.
  virtual std::vector<DesktopWindow> list_windows() = 0;
  virtual std::optional<WindowHandle> active_window() = 0;
  // One window as the list describes it; none once it is gone.
  virtual std::optional<DesktopWindow> describe_window(WindowHandle window) = 0;
  // Restores, raises and focuses it; the window manager may still refuse.
  virtual void activate_window(WindowHandle window) = 0;
  // With the window manager's frame.
  virtual std::optional<ScreenRect> window_rect(WindowHandle window) = 0;
  // The top-level window that shows at that point.
  virtual std::optional<WindowHandle> window_at(int x, int y) = 0;

  // Each character arrives as itself, whatever the keyboard layout.
  virtual void type_characters(std::u32string_view characters) = 0;
  // X keysyms: pressed in order, released in reverse.
  virtual void press_keys(std::span<const std::uint32_t> keysyms) = 0;
  virtual void click_at(int x, int y, bool right_button) = 0;

  // None when no accessible control has the keyboard (or accessibility is off).
  virtual std::optional<FocusedControl> focused_control() = 0;
  // When the focused text has a selection: the caret to its end, so typing does not replace
  // it. True when a selection was set aside.
  virtual bool move_caret_past_selection() = 0;
  // The focused text control's content, at most `characters` of it.
  virtual std::optional<std::string> focused_text(std::size_t characters) = 0;

  // The program with its arguments, no shell; a desktop entry (".desktop") through the
  // desktop's launcher. The error is the system's text.
  virtual std::expected<std::shared_ptr<StartedProcess>, std::string> start_program(
      const std::string& program, const std::vector<std::string>& arguments) = 0;
  // Whether a process runs whose executable or first argument has this file name.
  virtual bool image_running(std::string_view file_name) = 0;
  // The WM_CLASS a desktop entry's windows carry, when it names one.
  virtual std::optional<std::string> startup_wm_class(const std::string& desktop_entry) = 0;

  // To the user's trash; the error is the system's text.
  virtual std::expected<void, std::string> trash(const std::string& path) = 0;
  // Shows the item in the file manager, selected.
  virtual std::expected<void, std::string> show_item(const std::string& path) = 0;
  // The desktop's default program for the address.
  virtual std::expected<void, std::string> open_address(const std::string& address) = 0;

  // In its own process group, standard input from /dev/null; the group is ended at the deadline
  // or when the program itself has ended, so no child it left holds the run open. The program
  // runs cut off from the session: no Unix-domain socket (bus, keyring, agents, display), no
  // tracing or reading of other processes, no kernel keyring, no rights raised by setuid, and
  // files only as far as `reach` lets it, enforced by the kernel; it sees the reach's shown
  // folder with only its shown entries, and starts in it. Each run has a temporary folder of its
  // own that it writes, named in TMPDIR and removed with all it holds when the run has ended, and
  // an environment of its own: of the program's, only the variables of an allow-list.
  virtual std::expected<CapturedRun, ConfinedRunError> run_confined(
      const std::vector<std::string>& argv, const FileReach& reach, int deadline_ms,
      std::size_t limit_bytes) = 0;
};

}  // namespace mirevast::platform
