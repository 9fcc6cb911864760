// The one translation unit that knows the build's runtime mode. The core is compiled once; each
// program links it with one object of this file, compiled for its mode (MIREVAST_BUILT_MODE),
// so the development program differs from the shipped one in this object alone.

#include "runtime/runtime_mode.hpp"

#ifndef MIREVAST_BUILT_MODE
#error "MIREVAST_BUILT_MODE names the RuntimeMode this object is compiled for"
#endif

namespace mirevast::runtime {

RuntimeMode built_runtime_mode() {
  return RuntimeMode::MIREVAST_BUILT_MODE;
}

}  // namespace mirevast::runtime
