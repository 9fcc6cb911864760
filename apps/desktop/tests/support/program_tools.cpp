/*
 * A function-local static builds the registry once, even when first calls race.
 */
#include "support/program_tools.hpp"

#include "app/all_tools.hpp"

namespace mirevast::testing {

const tools::ToolRegistry& program_tools() {
  static const tools::ToolRegistry registry = app::all_tools();
  return registry;
}

}  // namespace mirevast::testing
