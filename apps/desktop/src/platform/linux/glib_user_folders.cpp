/*
 * Maps the program's folder names to GLib's and looks up their paths.
 */
#include "platform/linux/glib_user_folders.hpp"

#include <glib.h>

namespace mirevast::platform {

namespace {

GUserDirectory directory_of(UserFolder which) {
  switch (which) {
    case UserFolder::desktop:
      return G_USER_DIRECTORY_DESKTOP;
    case UserFolder::documents:
      return G_USER_DIRECTORY_DOCUMENTS;
    case UserFolder::downloads:
      return G_USER_DIRECTORY_DOWNLOAD;
    // Leaves the switch for the return below, which also gives every path a value.
    case UserFolder::pictures:
      break;
  }
  return G_USER_DIRECTORY_PICTURES;
}

}  // namespace

std::optional<std::string> GlibUserFolders::folder(UserFolder which) {
  // GLib owns this string, so the caller gets a copy.
  const char* path = g_get_user_special_dir(directory_of(which));
  if (path == nullptr || *path == '\0') {
    return std::nullopt;
  }
  return std::string(path);
}

}  // namespace mirevast::platform
