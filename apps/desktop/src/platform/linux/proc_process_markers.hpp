#pragma once
// Process markers from /proc: the boot's id, the process id and the process's start time in
// clock ticks since boot. A process that has ended but is not yet reaped (a zombie) runs no more.

#include <optional>

#include "platform/process_markers.hpp"

namespace mirevast::platform {

class ProcProcessMarkers : public ProcessMarkers {
 public:
  std::string own() override;
  bool running(std::string_view marker) override;
  // The marker of the process with that id, none when no such process runs.
  std::optional<std::string> of(long pid);
};

}  // namespace mirevast::platform
