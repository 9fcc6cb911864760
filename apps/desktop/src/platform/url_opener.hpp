#pragma once
// Opening an address with the desktop's default program for it (a web address in the default
// browser). The caller decides which addresses may go out; the opener only hands them on.

#include <expected>
#include <string>
#include <string_view>

#include "platform/desktop_error.hpp"

namespace mirevast::platform {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // The error's detail is the platform's own text, for the user after a German prefix.
  virtual std::expected<void, DesktopError> open_url(std::string_view url) = 0;
};

}  // namespace mirevast::platform
