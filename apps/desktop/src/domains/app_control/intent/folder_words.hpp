#pragma once
// The words a command names the user's standard folders by ("auf den Schreibtisch"), each with
// the folder's place on this machine.

#include <vector>

#include "domains/app_control/intent/app_command.hpp"
#include "platform/user_folders.hpp"

namespace mirevast::app_control {

// In the parser's order; a folder the desktop does not name is left out.
std::vector<FolderWord> folder_words(platform::UserFolders* folders);

}  // namespace mirevast::app_control
