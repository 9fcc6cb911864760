#pragma once
// The standard folders on Linux: the XDG user directories (user-dirs.dirs) through GLib.

#include "platform/user_folders.hpp"

namespace mirevast::platform {

class GlibUserFolders : public UserFolders {
 public:
  std::optional<std::string> folder(UserFolder which) override;
};

}  // namespace mirevast::platform
