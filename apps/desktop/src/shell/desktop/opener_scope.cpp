/*
 * Decides from the value alone whether the page may have a path or link opened, by comparing it
 * with short lists of allowed folders and prefixes.
 */
#include "shell/desktop/opener_scope.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <string>

#include "base/path_inside.hpp"
#include "runtime/app_dirs.hpp"

namespace mirevast::shell {

namespace {

constexpr std::array<std::string_view, 2> kOpenFolders{runtime::kInvoicesFolder,
                                                       runtime::kExportsFolder};
constexpr std::array<std::string_view, 4> kUrlPrefixes{"mailto:", "tel:", "http://", "https://"};

}  // namespace

bool path_in_open_scope(const std::filesystem::path& path, const std::filesystem::path& data_dir) {
  if (!path.is_absolute()) {
    return false;
  }
  // Judged against the data folder, not the open folder, so that an open folder which is
  // itself a link leads nowhere.
  const auto below = base::path_below(path, data_dir);
  // Both layers must hold a value: the outer is the check's success, the inner the path relative
  // to the data folder.
  if (!below || !*below) {
    return false;
  }
  const std::filesystem::path& rest = **below;
  const auto first = rest.begin();
  // Requires a second part after the folder name: "invoices/a.pdf" passes, "invoices" alone does
  // not.
  return first != rest.end() && std::next(first) != rest.end() &&
         std::ranges::find(kOpenFolders, first->string()) != kOpenFolders.end();
}

bool url_in_open_scope(std::string_view url) {
  std::string lower(url.substr(0, 8));
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return std::ranges::any_of(kUrlPrefixes,
                             [&](std::string_view prefix) { return lower.starts_with(prefix); });
}

}  // namespace mirevast::shell
