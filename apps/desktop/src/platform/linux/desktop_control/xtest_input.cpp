// Synthetic input through XTest. A character is typed on a key code that carries no symbol of
// the keyboard layout, mapped for the moment to the character's own keysym (0x01000000 + its
// code point), so every character arrives as itself and nothing goes through the clipboard.
// The spare codes are used in two banks by turns: the program may still be reading the
// previous chunk's keys while the next chunk maps the other bank.

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <ranges>
#include <thread>

#include "platform/linux/desktop_control/linux_desktop_control.hpp"
#include "platform/linux/desktop_control/x11_connection.hpp"

namespace mirevast::platform {

namespace {

constexpr unsigned long kUnicodeKeysymBase = 0x01000000;

// The key codes without any symbol, lowest first.
std::vector<KeyCode> spare_key_codes(const XConnection& x) {
  int lowest = 0;
  int highest = 0;
  XDisplayKeycodes(x.display(), &lowest, &highest);
  int per_code = 0;
  KeySym* map = XGetKeyboardMapping(x.display(), static_cast<KeyCode>(lowest), highest - lowest + 1,
                                    &per_code);
  std::vector<KeyCode> spare;
  if (map == nullptr) {
    return spare;
  }
  for (int code = lowest; code <= highest; ++code) {
    const KeySym* symbols = map + (code - lowest) * per_code;
    if (std::all_of(symbols, symbols + per_code, [](KeySym s) { return s == NoSymbol; })) {
      spare.push_back(static_cast<KeyCode>(code));
    }
  }
  XFree(map);
  return spare;
}

void map_key_code(const XConnection& x, KeyCode code, KeySym symbol) {
  KeySym both[2] = {symbol, symbol};  // the same with and without shift
  XChangeKeyboardMapping(x.display(), code, 2, both, 1);
}

void tap(const XConnection& x, KeyCode code) {
  XTestFakeKeyEvent(x.display(), code, True, CurrentTime);
  XTestFakeKeyEvent(x.display(), code, False, CurrentTime);
}

KeySym keysym_of(char32_t character) {
  return static_cast<KeySym>(kUnicodeKeysymBase + static_cast<unsigned long>(character));
}

}  // namespace

void LinuxDesktopControl::type_characters(std::u32string_view characters) {
  const auto x = XConnection::open();
  if (!x || characters.empty()) {
    return;
  }
  const std::lock_guard lock(keyboard_);
  const std::vector<KeyCode> spare = spare_key_codes(*x);
  if (spare.empty()) {
    return;
  }
  const std::size_t bank_size = std::max<std::size_t>(1, spare.size() / 2);
  while (!characters.empty()) {
    const std::size_t count = std::min(characters.size(), bank_size);
    const std::size_t first = (typing_bank_++ % 2) * (spare.size() - bank_size);
    for (std::size_t i = 0; i < count; ++i) {
      map_key_code(*x, spare[first + i], keysym_of(characters[i]));
    }
    XSync(x->display(), False);
    for (std::size_t i = 0; i < count; ++i) {
      tap(*x, spare[first + i]);
    }
    XSync(x->display(), False);
    characters.remove_prefix(count);
    if (!characters.empty()) {  // a bank smaller than the chunk: let the program catch up
      std::this_thread::sleep_for(std::chrono::milliseconds(8));
    }
  }
}

void LinuxDesktopControl::press_keys(std::span<const std::uint32_t> keysyms) {
  const auto x = XConnection::open();
  if (!x || keysyms.empty()) {
    return;
  }
  const std::lock_guard lock(keyboard_);
  std::vector<KeyCode> codes;
  std::vector<KeyCode> spare;
  for (const std::uint32_t keysym : keysyms) {
    KeyCode code = XKeysymToKeycode(x->display(), keysym);
    if (code == 0) {  // a key the layout lacks borrows a spare code
      if (spare.empty()) {
        spare = spare_key_codes(*x);
      }
      if (spare.size() <= codes.size()) {
        return;
      }
      code = spare[spare.size() - 1 - codes.size()];
      map_key_code(*x, code, keysym);
      XSync(x->display(), False);
    }
    codes.push_back(code);
  }
  for (const KeyCode code : codes) {
    XTestFakeKeyEvent(x->display(), code, True, CurrentTime);
  }
  for (const KeyCode code : std::views::reverse(codes)) {
    XTestFakeKeyEvent(x->display(), code, False, CurrentTime);
  }
  XSync(x->display(), False);
}

void LinuxDesktopControl::click_at(int px, int py, bool right_button) {
  const auto x = XConnection::open();
  if (!x) {
    return;
  }
  const unsigned button = right_button ? 3 : 1;
  XTestFakeMotionEvent(x->display(), -1, px, py, CurrentTime);
  XTestFakeButtonEvent(x->display(), button, True, CurrentTime);
  XTestFakeButtonEvent(x->display(), button, False, CurrentTime);
  XSync(x->display(), False);
}

}  // namespace mirevast::platform
