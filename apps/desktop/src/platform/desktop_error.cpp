/*
 * Puts a prefix chosen by kind before the detail; a value outside the enum yields the bare detail.
 */
#include "platform/desktop_error.hpp"

namespace mirevast::platform {

std::string describe(const DesktopError& error) {
  switch (error.kind) {
    case DesktopError::Kind::autostart_entry:
      return "autostart entry: " + error.detail;
    case DesktopError::Kind::url_not_opened:
      return "address not opened: " + error.detail;
  }
  return error.detail;
}

}  // namespace mirevast::platform
