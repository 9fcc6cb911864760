#pragma once
// The shell's built-in commands that this window carries, after the permission check.

#include <string_view>

#include <gtk/gtk.h>

#include "commands/command.hpp"

namespace mirevast::shell {

// An allowed command this shell does not carry is answered with an error, never silently.
commands::Outcome run_built_in(GtkWindow* window, std::string_view key, const Json& args);

}  // namespace mirevast::shell
