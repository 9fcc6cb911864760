#pragma once
// What the kernel refused a released shell, told in German: the programs of a command only say
// "Permission denied" (or their translation), so each absolute path that a refusing line of the
// error output names is judged by the shell's reach — outside the folders it writes (which are
// named, with where more are released), outside what it reads (which is said), a closed place,
// or a folder it cannot list because something it may not read lies in it. In the home folder,
// where the shell sees only what it may read, a refusal is one of writing. A path the reach
// allows was refused for another reason (the file's own modes) and is not told.

#include <optional>
#include <string>
#include <string_view>

#include "domains/app_control/shell_reach.hpp"

namespace mirevast::app_control {

// None when the errors name no path the reach refuses.
std::optional<std::string> refused_access_note(const ShellPlaces& places, std::string_view errors);

}  // namespace mirevast::app_control
