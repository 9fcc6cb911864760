#pragma once
// The dialog service of the page: "open" and "save" through the desktop's native file chooser,
// "message" as a modal message box. Each answers once, on the main thread, when the user has
// closed the dialog: the chosen path (a list with "multiple"), or null when cancelled.

#include <string_view>

#include <gtk/gtk.h>

#include "commands/command.hpp"

namespace mirevast::shell {

inline constexpr std::string_view kDialogPrefix = "plugin:dialog|";

// "open", "save" and "message"; the service's other names are not carried by this shell.
bool is_dialog_command(std::string_view key);

// One of the three; opens the dialog over the parent window. A refused options object
// answers at once.
void run_dialog_command(GtkWindow* parent, std::string_view key, const Json& args,
                        commands::Responder answer);

}  // namespace mirevast::shell
