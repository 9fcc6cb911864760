#pragma once
// `mirevast --serve`: the start-up without a window and a bridge over HTTP on 127.0.0.1 only.
// Every bridge request must carry the per-run token; foreign hosts and origins are refused on the
// request's head, before its body is read.

#include <cstdint>
#include <optional>

#include "app/startup.hpp"

namespace mirevast::shell {

// Port 0 picks a free one; without a port the one of the last start without a port is taken
// again when it is free, else a free one. Prints "http://127.0.0.1:<port>/#token=<token>" once
// listening, followed on the same line, after two spaces, by a note in parentheses when the
// last start's port was taken. A start on a profile whose program runs already prints that
// program's address the same way, with a note that it runs, and ends with 0; beside a window
// it brings the window forward.
int run_serve_mode(std::optional<std::uint16_t> port, const app::PlatformFactory& platform);

}  // namespace mirevast::shell
