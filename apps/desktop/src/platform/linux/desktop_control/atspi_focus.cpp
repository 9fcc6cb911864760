// The control that has the keyboard, through AT-SPI: the focused accessible of the program
// that owns the window in front. Every call is bounded by AT-SPI's own time-out, so a hung
// program cannot hold an action; the walk through a program's controls is bounded too.

#include <atspi/atspi.h>

#include <functional>

#include "platform/linux/desktop_control/linux_desktop_control.hpp"
#include "platform/linux/desktop_control/x11_connection.hpp"

namespace mirevast::platform {

namespace {

// Milliseconds for a single call. A walk makes many calls, so the limits on visited controls and
// depth below are needed as well.
constexpr int kAccessibilityTimeoutMs = 500;
constexpr int kMostVisitedControls = 4000;
constexpr int kDeepestControl = 64;

// Releases one reference at the end of the scope, for AT-SPI calls that return a new reference.
// Null is allowed, so a result can be wrapped first and checked afterwards.
template <typename T>
struct GObjectRef {
  T* object = nullptr;
  explicit GObjectRef(T* o) : object(o) {}
  GObjectRef(const GObjectRef&) = delete;
  GObjectRef& operator=(const GObjectRef&) = delete;
  ~GObjectRef() {
    if (object != nullptr) {
      g_object_unref(object);
    }
  }
};

bool accessibility_ready() {
  // Runs once per process and the result is kept, so a failed initialisation is not tried again.
  static const bool ready = [] {
    if (atspi_init() > 1) {  // 1: already initialised
      return false;
    }
    atspi_set_timeout(kAccessibilityTimeoutMs, kAccessibilityTimeoutMs);
    return true;
  }();
  return ready;
}

// None without an X connection, without a window, or for a window that does not state its process
// in _NET_WM_PID.
std::optional<int> window_pid(std::optional<WindowHandle> window) {
  const auto x = XConnection::open();
  if (!x || !window) {
    return std::nullopt;
  }
  const auto pid = x->cardinals(static_cast<Window>(*window), "_NET_WM_PID");
  if (pid.empty()) {
    return std::nullopt;
  }
  return static_cast<int>(pid.front());
}

bool has_state(AtspiAccessible* accessible, AtspiStateType state) {
  AtspiStateSet* states = atspi_accessible_get_state_set(accessible);
  if (states == nullptr) {
    return false;
  }
  const bool contained = atspi_state_set_contains(states, state) != FALSE;
  // The state set is a new reference, and has to be released on each call.
  g_object_unref(states);
  return contained;
}

// A new reference to the first focused control below `node`, depth first.
AtspiAccessible* find_focused(AtspiAccessible* node, int depth, int& budget) {
  // `budget` is shared by the whole walk through its reference, so wide and deep trees use up the
  // same 4000 visits. Null can therefore also mean that the walk gave up early.
  if (--budget < 0 || depth > kDeepestControl) {
    return nullptr;
  }
  // Depth 0 is the application itself, which is not a control and does not count even when it
  // reports focus.
  if (depth > 0 && has_state(node, ATSPI_STATE_FOCUSED)) {
    // The caller's GObjectRef drops its reference to `node` on return, so the result needs one of
    // its own.
    return static_cast<AtspiAccessible*>(g_object_ref(node));
  }
  const gint count = atspi_accessible_get_child_count(node, nullptr);
  for (gint i = 0; i < count && budget >= 0; ++i) {
    GObjectRef<AtspiAccessible> child(atspi_accessible_get_child_at_index(node, i, nullptr));
    // A control may vanish between the count and this call; its siblings are still searched.
    if (child.object == nullptr) {
      continue;
    }
    if (AtspiAccessible* found = find_focused(child.object, depth + 1, budget)) {
      return found;
    }
  }
  return nullptr;
}

// A new reference to the focused control of the program with that process id.
AtspiAccessible* focused_of_process(int pid) {
  AtspiAccessible* desktop = atspi_get_desktop(0);
  if (desktop == nullptr) {
    return nullptr;
  }
  GObjectRef<AtspiAccessible> held(desktop);
  atspi_accessible_clear_cache(desktop);  // no main loop brings us the programs' changes
  const gint count = atspi_accessible_get_child_count(desktop, nullptr);
  for (gint i = 0; i < count; ++i) {
    GObjectRef<AtspiAccessible> application(
        atspi_accessible_get_child_at_index(desktop, i, nullptr));
    // Several applications on the accessibility desktop may share a process id, so the search goes
    // on if this one has no focused control.
    if (application.object == nullptr ||
        static_cast<int>(atspi_accessible_get_process_id(application.object, nullptr)) != pid) {
      continue;
    }
    // Each matching application starts with a full budget.
    int budget = kMostVisitedControls;
    if (AtspiAccessible* found = find_focused(application.object, 0, budget)) {
      return found;
    }
  }
  return nullptr;
}

bool has_selection(AtspiAccessible* accessible) {
  GObjectRef<AtspiText> text(atspi_accessible_get_text_iface(accessible));
  if (text.object == nullptr || atspi_text_get_n_selections(text.object, nullptr) <= 0) {
    return false;
  }
  AtspiRange* range = atspi_text_get_selection(text.object, 0, nullptr);
  // A range with equal ends, such as 5 to 5, is a bare caret and selects nothing. Only the first
  // selection is looked at.
  const bool selected = range != nullptr && range->start_offset != range->end_offset;
  g_free(range);
  return selected;
}

// Roles not named here become `other`; whether such a control takes text is told separately by the
// editable state in focused_control.
ControlRole role_of(AtspiAccessible* accessible) {
  switch (atspi_accessible_get_role(accessible, nullptr)) {
    case ATSPI_ROLE_TEXT:
    case ATSPI_ROLE_ENTRY:
    case ATSPI_ROLE_PARAGRAPH:
    case ATSPI_ROLE_DOCUMENT_TEXT:
      return ControlRole::text;
    case ATSPI_ROLE_PASSWORD_TEXT:
      return ControlRole::password_text;
    case ATSPI_ROLE_PUSH_BUTTON:
    case ATSPI_ROLE_TOGGLE_BUTTON:
      return ControlRole::push_button;
    default:
      return ControlRole::other;
  }
}

}  // namespace

// Runs `use` on the focused control of the window in front, under the lock.
template <typename Result>
static Result with_focused(LinuxDesktopControl& control, std::mutex& lock, Result none,
                           const std::function<Result(AtspiAccessible*)>& use) {
  // The window is looked up before the lock is taken, so the lock covers just the AT-SPI calls.
  const auto pid = window_pid(control.active_window());
  if (!pid) {
    return none;
  }
  const std::lock_guard held(lock);
  if (!accessibility_ready()) {
    return none;
  }
  // Holds the control while `use` runs and releases it afterwards, so `use` must not keep the
  // pointer.
  GObjectRef<AtspiAccessible> focused(focused_of_process(*pid));
  if (focused.object == nullptr) {
    return none;
  }
  return use(focused.object);
}

std::optional<FocusedControl> LinuxDesktopControl::focused_control() {
  return with_focused<std::optional<FocusedControl>>(
      *this, accessibility_, std::nullopt, [](AtspiAccessible* focused) {
        return FocusedControl{.role = role_of(focused),
                              .editable = has_state(focused, ATSPI_STATE_EDITABLE),
                              .has_selection = has_selection(focused)};
      });
}

bool LinuxDesktopControl::move_caret_past_selection() {
  return with_focused<bool>(*this, accessibility_, false, [](AtspiAccessible* focused) {
    // Without a selection the caret stays where it is and the answer is false.
    if (!has_selection(focused)) {
      return false;
    }
    GObjectRef<AtspiText> text(atspi_accessible_get_text_iface(focused));
    const gint length = atspi_text_get_character_count(text.object, nullptr);
    // The caret goes to the end of the whole text, not to the end of the selection: in a text of
    // 12 characters with 3 to 5 selected, it is set to 12.
    atspi_text_set_caret_offset(text.object, length, nullptr);
    return true;
  });
}

std::optional<std::string> LinuxDesktopControl::focused_text(std::size_t characters) {
  return with_focused<std::optional<std::string>>(
      *this, accessibility_, std::nullopt,
      [characters](AtspiAccessible* focused) -> std::optional<std::string> {
        GObjectRef<AtspiText> text(atspi_accessible_get_text_iface(focused));
        if (text.object == nullptr) {
          return std::nullopt;
        }
        const gint length = atspi_text_get_character_count(text.object, nullptr);
        // Offsets count characters, not bytes. Of a text of 12 characters, a request for 5 reads 0
        // to 5 and one for 100 reads 0 to 12; the returned UTF-8 string may have more bytes than
        // that.
        const gint end = std::min<gint>(length, static_cast<gint>(characters));
        GError* error = nullptr;
        gchar* content = atspi_text_get_text(text.object, 0, end, &error);
        if (content == nullptr) {
          g_clear_error(&error);
          return std::nullopt;
        }
        // Copied first because the text belongs to GLib and has to be released with g_free.
        std::string copied(content);
        g_free(content);
        return copied;
      });
}

}  // namespace mirevast::platform
