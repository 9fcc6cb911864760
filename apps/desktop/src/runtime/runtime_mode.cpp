#include "runtime/runtime_mode.hpp"

#include "runtime/build_info.hpp"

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
  return "production_cloud";
}

RuntimeMode built_runtime_mode() {
  constexpr std::string_view built = build_info::kRuntimeMode;
  if constexpr (built == "development") {
    return RuntimeMode::development;
  } else if constexpr (built == "test") {
    return RuntimeMode::test;
  } else {
    static_assert(built == "production_cloud", "MIREVAST_RUNTIME_MODE is not a known mode");
    return RuntimeMode::production_cloud;
  }
}

}  // namespace mirevast::runtime
