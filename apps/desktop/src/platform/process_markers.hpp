#pragma once
// Naming a running process so that another process, later, can tell whether it still runs. A
// process id alone is given out again once its process has ended, so the marker also carries
// what tells two holders of one id apart.

#include <string>
#include <string_view>

namespace mirevast::platform {

class ProcessMarkers {
 public:
  virtual ~ProcessMarkers() = default;
  // This process's marker, the same text for its whole life.
  virtual std::string own() = 0;
  // Whether the process the marker names runs now; a marker that does not read names none.
  virtual bool running(std::string_view marker) = 0;
};

}  // namespace mirevast::platform
