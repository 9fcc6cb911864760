#pragma once
// What the kernel refused a released shell, told in German: the programs of a command only say
// "Permission denied" (or their translation), so each absolute path that a refusing line of the
// error output names is judged by the shell's reach — outside the folders it writes (which are
// named, with where more are released), a place of credentials, or a folder it cannot list
// because one lies in it. A path the reach allows was refused for another reason (the file's
// own modes) and is not told.

#include <optional>
#include <string>
#include <string_view>

#include "domains/app_control/shell_reach.hpp"

namespace mirevast::app_control {

// None when the errors name no path the reach refuses.
std::optional<std::string> refused_access_note(const ShellPlaces& places, std::string_view errors);

}  // namespace mirevast::app_control
