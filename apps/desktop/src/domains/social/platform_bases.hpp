#pragma once
// Where the platforms' requests and sign-in pages go. The hosts receive the app secret, the
// authorization code and the access token, so they are fixed when the program is built (https
// only) and no setting can move them. The development and test programs alone take one stand-in
// for all four from MIREVAST_TEST_PLATFORM_BASE, and only an http address of 127.0.0.1 with a
// port and nothing after it.

#include <optional>
#include <string>
#include <string_view>

#include "runtime/runtime_mode.hpp"

namespace mirevast::social {

inline constexpr std::string_view kTestPlatformBaseVariable = "MIREVAST_TEST_PLATFORM_BASE";

struct PlatformBases {
  std::string meta_graph;
  std::string meta_web;
  std::string tiktok_api;
  std::string tiktok_web;
};

// "http://127.0.0.1:<port>" as given; none for anything else.
std::optional<std::string> usable_test_base(std::string_view value);

PlatformBases platform_bases(runtime::RuntimeMode mode);

}  // namespace mirevast::social
