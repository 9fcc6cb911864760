#pragma once
// Which build this is. The shipped build is production_cloud: business data lives in the
// cloud account and local business writes are refused.

#include <string_view>

namespace mirevast::runtime {

enum class RuntimeMode { production_cloud, development, test };

std::string_view runtime_mode_text(RuntimeMode mode);
// The mode of the program that is running: defined by the mode object it was linked with
// (built_runtime_mode.cpp; the shipped program takes the CMake option MIREVAST_RUNTIME_MODE).
RuntimeMode built_runtime_mode();

}  // namespace mirevast::runtime
