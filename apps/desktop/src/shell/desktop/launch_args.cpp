/*
 * Picks the minimized flag, the deep links and the profile they name out of the start's arguments,
 * without changing them.
 */
#include "shell/desktop/launch_args.hpp"

#include <algorithm>
#include <cctype>

#include "domains/shop_sign_in/auth_deep_link.hpp"
#include "runtime/identity.hpp"
#include "shell/desktop/app_config.hpp"

namespace mirevast::shell {

namespace {

bool is_deep_link(std::string_view arg) {
  // The length test guards the index and also the comparison below, which reads as many characters
  // of arg as the scheme has.
  if (arg.size() <= kDeepLinkScheme.size() || arg[kDeepLinkScheme.size()] != ':') {
    return false;
  }
  // Only the argument's side is lowered, so kDeepLinkScheme itself must be written in lower case.
  return std::equal(
      kDeepLinkScheme.begin(), kDeepLinkScheme.end(), arg.begin(),
      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

bool launched_minimized(std::span<const std::string> args) {
  return std::ranges::find(args, runtime::kMinimizedFlag) != args.end();
}

std::vector<std::string> deep_links_in(std::span<const std::string> args) {
  std::vector<std::string> links;
  std::ranges::copy_if(args, std::back_inserter(links), is_deep_link);
  return links;
}

std::optional<std::string> profile_of_links(std::span<const std::string> args) {
  for (const std::string& link : deep_links_in(args)) {
    if (auto profile = shop_sign_in::profile_named_by(link)) {
      return profile;
    }
  }
  return std::nullopt;
}

}  // namespace mirevast::shell
