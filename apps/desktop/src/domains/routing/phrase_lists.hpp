#pragma once
// Plain substring tests of a lower-cased message against a fixed list of phrases, shared by
// the message classifiers.

#include <algorithm>
#include <span>
#include <string_view>

namespace mirevast::routing {

inline bool contains_any(std::string_view lower, std::span<const std::string_view> phrases) {
  return std::ranges::any_of(phrases, [&](std::string_view phrase) {
    return lower.find(phrase) != std::string_view::npos;
  });
}

}  // namespace mirevast::routing
