#include "shell/desktop/opener_scope.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace mirevast::shell {

namespace {

constexpr std::array<std::string_view, 2> kOpenFolders{"invoices", "exports"};
constexpr std::array<std::string_view, 4> kUrlPrefixes{"mailto:", "tel:", "http://", "https://"};

bool strictly_below(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto [end, rest] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end() && rest != path.end();
}

}  // namespace

bool path_in_open_scope(const std::filesystem::path& path, const std::filesystem::path& data_dir) {
  if (!path.is_absolute()) {
    return false;
  }
  std::error_code path_error;
  std::error_code base_error;
  auto resolved = std::filesystem::weakly_canonical(path, path_error);
  auto base = std::filesystem::weakly_canonical(data_dir, base_error);
  if (path_error || base_error) {
    return false;
  }
  return std::ranges::any_of(kOpenFolders, [&](std::string_view folder) {
    return strictly_below(resolved, base / folder);
  });
}

bool url_in_open_scope(std::string_view url) {
  std::string lower(url.substr(0, 8));
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::ranges::any_of(kUrlPrefixes,
                             [&](std::string_view prefix) { return lower.starts_with(prefix); });
}

}  // namespace mirevast::shell
