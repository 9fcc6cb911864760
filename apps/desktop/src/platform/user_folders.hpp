#pragma once
// The user's standard folders (desktop, documents, downloads, pictures) as the desktop names
// them, in the user's language and place.

#include <optional>
#include <string>

namespace mirevast::platform {

enum class UserFolder { desktop, documents, downloads, pictures };

class UserFolders {
 public:
  virtual ~UserFolders() = default;
  // None where the desktop names no such folder.
  virtual std::optional<std::string> folder(UserFolder which) = 0;
};

}  // namespace mirevast::platform
