/*
 * Sends synthetic typing, key presses and clicks to one program's window and reports what was
 * sent. Each action refuses terminals, brings the window forward and makes sure the program is in
 * front before input goes out. Typing is split into chunks with a fresh look before each one, and
 * ends by reading the field back. It also compares a shared stop counter with a snapshot taken at
 * its start. All waits are sleeps on the calling thread, so a call can block for seconds.
 */
#include "domains/app_control/actions/input_actions.hpp"

#include <fmt/format.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

#include "base/try.hpp"
#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "base/utf8.hpp"
#include "domains/app_control/programs/program_actions.hpp"
#include "domains/app_control/programs/program_windows.hpp"
#include "runtime/typing_stop.hpp"

namespace mirevast::app_control {

namespace {

// The number of characters that can still go out after the last look at the front and the stop
// counter. A larger chunk means fewer looks but a later stop: 4000 characters make 250 chunks and
// at least 2 s of pauses.
constexpr std::size_t kChunkCharacters = 16;
constexpr std::size_t kMostReadBackCharacters = 64000;
constexpr auto kFocusWaitLimit = std::chrono::seconds(1);
constexpr auto kFocusWaitStep = std::chrono::milliseconds(40);
constexpr auto kFocusSettle = std::chrono::milliseconds(120);
constexpr auto kChunkPause = std::chrono::milliseconds(8);
constexpr auto kAfterTyping = std::chrono::milliseconds(150);
constexpr auto kReadBackLimit = std::chrono::seconds(2);
constexpr auto kReadBackStep = std::chrono::milliseconds(100);

struct NamedKey {
  std::string_view name;
  std::uint32_t keysym;
};

// Names must be lower case, since parse_key_combination lowers each part before the lookup. The
// array size has to match the number of entries: a larger one would add entries with an empty
// name.
constexpr std::array<NamedKey, 17> kNamedKeys = {{
    {"up", 0xff52},
    {"down", 0xff54},
    {"left", 0xff51},
    {"right", 0xff53},
    {"home", 0xff50},
    {"end", 0xff57},
    {"pageup", 0xff55},
    {"pagedown", 0xff56},
    {"tab", 0xff09},
    {"enter", 0xff0d},
    {"return", 0xff0d},
    {"esc", 0xff1b},
    {"escape", 0xff1b},
    {"space", 0x0020},
    {"backspace", 0xff08},
    {"del", 0xffff},
    {"delete", 0xffff},
}};

// The position in this list gives the keysym, so the order matters: "f5" at index 4 becomes 0xffbe
// + 4 = 0xffc2.
constexpr std::array<std::string_view, 12> kFunctionKeys = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                                            "f7", "f8", "f9", "f10", "f11", "f12"};
constexpr std::uint32_t kKeysymF1 = 0xffbe;

std::optional<std::uint32_t> key_code(std::string_view name) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == name) {
      return key.keysym;
    }
  }
  if (const auto* f = std::ranges::find(kFunctionKeys, name); f != kFunctionKeys.end()) {
    return kKeysymF1 + static_cast<std::uint32_t>(f - kFunctionKeys.begin());
  }
  // Counts bytes, so "a" gives 0x61 and "7" gives 0x37, while "ä" takes two bytes in UTF-8 and is
  // no key here.
  if (name.size() == 1 &&
      ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9'))) {
    return static_cast<std::uint32_t>(name[0]);  // Latin keysyms are the characters' codes
  }
  return std::nullopt;
}

// Typing counts in code points, so that a chunk cannot end inside a UTF-8 sequence: "aä" is three
// bytes but two points. U8_NEXT moves i forward itself and sets c negative for a malformed
// sequence, which becomes U+FFFD.
std::u32string code_points(std::string_view text) {
  const std::string valid = base::to_valid_utf8(text);
  std::u32string points;
  std::int32_t i = 0;
  const auto length = static_cast<std::int32_t>(valid.size());
  while (i < length) {
    UChar32 c = 0;
    U8_NEXT(valid.data(), i, length, c);
    points.push_back(static_cast<char32_t>(c < 0 ? 0xFFFD : c));
  }
  return points;
}

// Drops a carriage return just where a line feed follows: "a\r\nb" becomes "a\nb", a lone one
// stays. The read-back puts both sides through it, so either line ending in the field compares
// equal.
std::string replace_crlf(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      continue;
    }
    plain.push_back(text[i]);
  }
  return plain;
}

// Typing goes only into an editable text field that is known not to hide a password.
std::optional<ActionError> refuse_field(platform::DesktopControl& desktop,
                                        const AppAccessEntry& entry) {
  // No answer about the focus is a refusal, not a permission. The same kind is returned at the end
  // for read-only text and for roles not named in the switch.
  const auto control = desktop.focused_control();
  if (!control) {
    return action_error(ActionError::Kind::field_not_checkable, entry.app_key);
  }
  switch (control->role) {
    case platform::ControlRole::password_text:
      return action_error(ActionError::Kind::password_field, entry.app_key);
    case platform::ControlRole::push_button:
      return action_error(ActionError::Kind::focus_on_button, entry.app_key);
    case platform::ControlRole::text:
      if (control->editable) {
        return std::nullopt;
      }
      break;
    case platform::ControlRole::other:
      break;
  }
  return action_error(ActionError::Kind::field_not_checkable, entry.app_key);
}

// The count tells the caller how much had already been sent, since typed text is not taken back.
ActionError interrupted(std::size_t typed, const AppAccessEntry& entry) {
  ActionError error = action_error(ActionError::Kind::interrupted, entry.app_key);
  error.count = typed;
  return error;
}

// The front, a stop and a password field are looked at before every chunk.
std::expected<std::size_t, ActionError> type_chunks(platform::DesktopControl& desktop,
                                                    const AppAccessEntry& entry,
                                                    std::u32string_view characters,
                                                    std::uint64_t snapshot, bool& appended) {
  std::size_t typed = 0;
  while (typed < characters.size()) {
    // Any change of the counter since the snapshot means stop; its actual value has no meaning
    // here.
    if (runtime::typing_stop_counter().load() != snapshot || !program_is_in_front(desktop, entry)) {
      return std::unexpected(interrupted(typed, entry));
    }
    // One look at the field per chunk: a password field ends typing, a selection is set aside.
    const auto field = desktop.focused_control();
    // Before the first chunk this is a plain refusal. Later, text has already gone out, so the
    // error carries the count instead.
    if (field && field->role == platform::ControlRole::password_text) {
      return std::unexpected(typed > 0
                                 ? interrupted(typed, entry)
                                 : action_error(ActionError::Kind::password_field, entry.app_key));
    }
    if (field && field->has_selection) {
      // The call stands left of || on purpose: the other way round, once appended is true a later
      // selection would no longer be set aside and typing would replace it.
      appended = desktop.move_caret_past_selection() || appended;
    }
    // substr shortens the last chunk by itself: 40 characters go out as 16, 16 and 8.
    const std::u32string_view chunk = characters.substr(typed, kChunkCharacters);
    desktop.type_characters(chunk);
    typed += chunk.size();
    std::this_thread::sleep_for(kChunkPause);
  }
  return typed;
}

}  // namespace

// "Ctrl + Shift + S" splits into "ctrl", "shift" and "s", giving two modifier keysyms followed by
// 0x73. Empty parts are skipped, so "ctrl++s" reads like "ctrl+s" and the plus sign itself cannot
// be named as a key.
std::optional<std::vector<std::uint32_t>> parse_key_combination(std::string_view combination) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= combination.size()) {
    // Without a further plus, find returns npos, and min turns that into the end of the text.
    // start then becomes size + 1, which ends the loop.
    const std::size_t plus = std::min(combination.find('+', start), combination.size());
    const std::string_view part = base::trim_white_space(combination.substr(start, plus - start));
    if (!part.empty()) {
      parts.push_back(base::to_lower(part));
    }
    start = plus + 1;
  }
  if (parts.empty()) {
    return std::nullopt;
  }
  std::vector<std::uint32_t> keysyms;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const auto modifier = modifier_key_code(parts[i]);
    if (!modifier) {
      return std::nullopt;
    }
    keysyms.push_back(*modifier);
  }
  const auto key = key_code(parts.back());
  // The last part must be a key and no modifier, so "ctrl" alone or "s+ctrl" yields nothing.
  if (!key || modifier_key_code(parts.back())) {
    return std::nullopt;
  }
  keysyms.push_back(*key);
  return keysyms;
}

// An empty result means input may go ahead. It is also given when the limit passes without a
// focused control, as long as the program was in front at the last look.
std::optional<ActionError> wait_for_input_focus(platform::DesktopControl& desktop,
                                                const AppAccessEntry& entry) {
  const auto deadline = std::chrono::steady_clock::now() + kFocusWaitLimit;
  while (program_is_in_front(desktop, entry)) {
    // A program that tells of no focused control is still in front: typing then refuses the
    // field, keys may go.
    if (desktop.focused_control() || std::chrono::steady_clock::now() >= deadline) {
      // The pause comes after the last look at the front, so a caller that sends input must look
      // again.
      std::this_thread::sleep_for(kFocusSettle);
      return std::nullopt;
    }
    std::this_thread::sleep_for(kFocusWaitStep);
  }
  return action_error(ActionError::Kind::not_in_foreground, entry.app_key);
}

Readback read_back_typed_text(platform::DesktopControl& desktop, const AppAccessEntry& entry,
                              std::string_view typed) {
  const auto deadline = std::chrono::steady_clock::now() + kReadBackLimit;
  const std::string wanted = replace_crlf(typed);
  // The field is read before the deadline is tested, so there is at least one attempt. Losing the
  // front gives not_readable rather than not_arrived, because the focused text could then belong
  // to another program.
  while (program_is_in_front(desktop, entry)) {
    const auto field = desktop.focused_text(kMostReadBackCharacters);
    if (!field) {
      return Readback::not_readable;
    }
    // The typed text may stand anywhere in the field, since older content can surround it.
    if (replace_crlf(*field).find(wanted) != std::string::npos) {
      return Readback::confirmed;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      return Readback::not_arrived;
    }
    std::this_thread::sleep_for(kReadBackStep);
  }
  return Readback::not_readable;
}

ActionOutcome type_text_into_window(platform::DesktopControl& desktop, const AppAccessEntry& entry,
                                    std::string_view text) {
  // Taken before anything else, so a stop during the focusing and waiting below also prevents the
  // first chunk.
  const std::uint64_t snapshot = runtime::typing_stop_counter().load();
  // Asked before focusing, so a refused terminal is not brought to the front.
  if (auto terminal = refuse_terminal(entry)) {
    return std::unexpected(std::move(*terminal));
  }
  MIREVAST_TRY(focus_app_window(desktop, entry));
  if (auto unfocused = wait_for_input_focus(desktop, entry)) {
    return std::unexpected(std::move(*unfocused));
  }
  if (auto refused = refuse_field(desktop, entry)) {
    return std::unexpected(std::move(*refused));
  }
  // Typing over a selection would replace it, so the caret is moved behind it first. The flag
  // collects whether this happened here or in a later chunk and selects the wording of the report.
  bool appended = desktop.move_caret_past_selection();
  const std::u32string characters = code_points(base::utf8_prefix(text, kMostTypedCharacters));
  MIREVAST_TRY(const std::size_t typed,
               type_chunks(desktop, entry, characters, snapshot, appended));
  // Gives the program time to take in the last characters before the field is read.
  std::this_thread::sleep_for(kAfterTyping);
  ActionReport report{
      .detail = appended ? fmt::format(
                               "{} Zeichen, am Ende angefügt (die Markierung im Feld blieb stehen)",
                               typed)
                         : fmt::format("{} Zeichen", typed),
      .readback =
          read_back_typed_text(desktop, entry, base::utf8_prefix(text, kMostTypedCharacters))};
  return report;
}

ActionOutcome send_key_combination(platform::DesktopControl& desktop, const AppAccessEntry& entry,
                                   std::string_view combination) {
  // Parsed first, so a combination that cannot be read is refused without touching a window.
  const auto keysyms = parse_key_combination(combination);
  if (!keysyms) {
    return refuse(ActionError::Kind::program_switch, std::string(combination));
  }
  if (auto terminal = refuse_terminal(entry)) {
    return std::unexpected(std::move(*terminal));
  }
  MIREVAST_TRY(focus_app_window(desktop, entry));
  if (auto unfocused = wait_for_input_focus(desktop, entry)) {
    return std::unexpected(std::move(*unfocused));
  }
  // The wait above sleeps after its last look, and another window may have come forward meanwhile;
  // the keys would then go there.
  if (!program_is_in_front(desktop, entry)) {
    return refuse(ActionError::Kind::not_in_foreground, entry.app_key);
  }
  desktop.press_keys(*keysyms);
  return ActionReport{.detail = std::string(combination)};
}

ActionOutcome click_in_window(platform::DesktopControl& desktop, const AppAccessEntry& entry,
                              std::int32_t x, std::int32_t y, bool right_button) {
  const auto window = find_program_window(desktop, entry);
  if (!window) {
    return refuse(ActionError::Kind::not_installed, entry.app_key);
  }
  if (auto terminal = refuse_terminal(entry)) {
    return std::unexpected(std::move(*terminal));
  }
  MIREVAST_TRY(focus_app_window(desktop, entry));
  // Read after focusing, so that the rectangle is the one the window has once it is in front.
  const auto rect = desktop.window_rect(*window);
  if (!rect) {
    return refuse(ActionError::Kind::not_installed, entry.app_key);
  }
  // The sum is made in 64 bits so that a huge x cannot overflow. The right edge is exclusive: with
  // left 100 and right 500, x = 450 gives 550 and is cut to 499, x = -5 gives 100. The inner max
  // keeps the upper bound from falling below the lower one for a window without width, which
  // std::clamp does not allow.
  const auto px = static_cast<int>(std::clamp<std::int64_t>(
      std::int64_t{rect->left} + x, rect->left, std::max(rect->left, rect->right - 1)));
  const auto py = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{rect->top} + y, rect->top,
                                                            std::max(rect->top, rect->bottom - 1)));
  // Being in front is not enough, as another program's window can lie over this point. Any window
  // of the program counts here, so one of its dialogs on top may be clicked.
  const auto shown = desktop.window_at(px, py);
  bool own = false;
  if (shown) {
    for (const platform::DesktopWindow& candidate : desktop.list_windows()) {
      own = own || (candidate.handle == *shown && window_belongs_to(desktop, candidate, entry));
    }
  }
  if (!own || !program_is_in_front(desktop, entry)) {
    return refuse(ActionError::Kind::window_covered, entry.app_key);
  }
  desktop.click_at(px, py, right_button);
  // Reports the screen position after clamping, which can differ from the x and y that were asked
  // for.
  return ActionReport{.detail = fmt::format("{},{}", px, py)};
}

}  // namespace mirevast::app_control
