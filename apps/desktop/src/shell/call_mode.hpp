#pragma once
// `mirevast call`: the start-up without a window, then one command (or a script of commands),
// with channel messages, events and answers printed on standard output, a line each. A call
// holds its profile while it runs and refuses to run beside a window or a served page there: its
// start-up would settle that program's unfinished work as an earlier run's.

#include <string_view>

#include "app/startup.hpp"

namespace mirevast::shell {

// Prints the answer as JSON, or the failure (a refusal as its plain text, a command error as
// its JSON object); exits 1 on a failure.
int run_single_call(std::string_view command, std::string_view json_args,
                    const app::PlatformFactory& platform);

// One "<command> <json>" per line, run in order; a line "after <ms> <command> <json>" runs
// concurrently after the delay. Answers print as "answer <command> <json>" or
// "error <command> <failure>", a delay that is no whole number of milliseconds as
// "error after Zeile <n>: …" (the line is skipped); exits 1 when any of them failed.
int run_call_script(std::string_view path, const app::PlatformFactory& platform);

}  // namespace mirevast::shell
