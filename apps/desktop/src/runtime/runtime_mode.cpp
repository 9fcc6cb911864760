/*
 * Gives each runtime mode its name as text, spelled like its enumerator.
 */
#include "runtime/runtime_mode.hpp"

namespace mirevast::runtime {

std::string_view runtime_mode_text(RuntimeMode mode) {
  switch (mode) {
    case RuntimeMode::production_cloud:
      return "production_cloud";
    case RuntimeMode::development:
      return "development";
    case RuntimeMode::test:
      return "test";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "production_cloud";
}

}  // namespace mirevast::runtime
