#pragma once
// What the command line of a start asks for: a hidden window, deep links to hand on, and the
// profile those links belong to.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::shell {

// True when one argument equals "--minimized" exactly (case-sensitive, no prefix match).
bool launched_minimized(std::span<const std::string> args);

// The arguments that are links of the deep-link scheme (scheme compared without case), in order.
std::vector<std::string> deep_links_in(std::span<const std::string> args);

// The profile the first of its deep links that names one belongs to (a sign-in's return link
// made on a profile other than the default one); none when no link names a profile.
std::optional<std::string> profile_of_links(std::span<const std::string> args);

}  // namespace mirevast::shell
