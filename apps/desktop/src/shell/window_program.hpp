#pragma once
// The desktop window runs in a program of its own beside this one, named after it with "-window"
// ("mirevast-window"): only it links GTK, WebKitGTK and the tray, so the headless starts
// (`call`, `--serve`) never load them.

namespace mirevast::shell {

// Replaces this process with the window program, with the same arguments and environment.
// Answers only when that fails, with the exit status after saying why on standard error.
int start_window_program(char** argv);

}  // namespace mirevast::shell
