#pragma once
// The error of the desktop's own services the program asks for: the entry that starts it with
// the session, and the default program that opens an address. The detail is the platform's
// text, for the log or after the caller's German words.

#include <string>

namespace mirevast::platform {

struct DesktopError {
  enum class Kind {
    autostart_entry,  // detail: why the session's entry could not be written or removed
    url_not_opened,   // detail: the desktop's own text
  };
  Kind kind;
  std::string detail;

  bool operator==(const DesktopError&) const = default;
};

// "autostart entry: <detail>", "address not opened: <detail>"
std::string describe(const DesktopError& error);

}  // namespace mirevast::platform
