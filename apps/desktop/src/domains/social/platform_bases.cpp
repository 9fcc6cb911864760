#include "domains/social/platform_bases.hpp"

#include <algorithm>
#include <cstdlib>

#include "logging/logging.hpp"
#include "runtime/build_info.hpp"

namespace mirevast::social {

namespace {

constexpr std::string_view kTarget = "mirevast::social";

PlatformBases built_bases() {
  return {build_info::kMetaGraphBase, build_info::kMetaWebBase, build_info::kTikTokApiBase,
          build_info::kTikTokWebBase};
}

}  // namespace

std::optional<std::string> usable_test_base(std::string_view value) {
  constexpr std::string_view kPrefix = "http://127.0.0.1:";
  if (!value.starts_with(kPrefix)) {
    return std::nullopt;
  }
  const std::string_view port = value.substr(kPrefix.size());
  if (port.empty() || port.size() > 5 || port.front() == '0' ||
      !std::ranges::all_of(port, [](char c) { return c >= '0' && c <= '9'; }) ||
      std::stoi(std::string(port)) > 65535) {
    return std::nullopt;
  }
  return std::string(value);
}

PlatformBases platform_bases(runtime::RuntimeMode mode) {
  if (mode == runtime::RuntimeMode::production_cloud) {
    return built_bases();
  }
  const char* value = std::getenv(std::string(kTestPlatformBaseVariable).c_str());
  if (value == nullptr) {
    return built_bases();
  }
  const auto base = usable_test_base(value);
  if (!base) {
    logging::warn(kTarget, "ignoring the platform stand-in: not an http address of 127.0.0.1",
                  {{"variable", std::string(kTestPlatformBaseVariable)}});
    return built_bases();
  }
  return {*base, *base, *base, *base};
}

}  // namespace mirevast::social
