/*
 * Hands an address to the desktop's default program and turns GLib's error into a DesktopError.
 */
#include "platform/linux/gio_url_opener.hpp"

#include <gio/gio.h>

namespace mirevast::platform {

std::expected<void, DesktopError> GioUrlOpener::open_url(std::string_view url) {
  const std::string uri(url);
  GError* error = nullptr;
  if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error) == FALSE) {
    // The message is copied before g_clear_error frees it; clearing a null error does nothing.
    std::string text = error == nullptr ? "kein Programm für diese Adresse" : error->message;
    g_clear_error(&error);
    return std::unexpected(DesktopError{DesktopError::Kind::url_not_opened, std::move(text)});
  }
  return {};
}

}  // namespace mirevast::platform
