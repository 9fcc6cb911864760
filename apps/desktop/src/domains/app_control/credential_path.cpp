#include "domains/app_control/credential_path.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "base/path_inside.hpp"
#include "base/unicode_case.hpp"
#include "domains/account/account_folder.hpp"
#include "runtime/app_dirs.hpp"

namespace mirevast::app_control {

namespace {

constexpr std::array<std::string_view, 14> kCredentialFiles = {
    "id_rsa",           "id_ed25519",       ".netrc",      "cookies",      "key4.db",
    "web data",         "login data",       "logins.json", "secrets.json", "signons.sqlite",
    "credentials.json", ".git-credentials", ".pgpass",     ".npmrc",
};

constexpr std::array<std::string_view, 22> kCredentialFolders = {
    "user data",
    "profiles",
    "mozilla",
    "firefox",
    ".ssh",
    ".gnupg",
    ".aws",
    ".azure",
    ".kube",
    "credentials",
    "credential manager",
    "protect",
    "vault",
    "keychains",
    ".mozilla",
    "google-chrome",
    "chromium",
    "bravesoftware",
    "keyrings",
    ".password-store",
    ".pki",
    ".docker",
};

constexpr std::array<std::string_view, 2> kCredentialSubPaths = {"microsoft\\credentials",
                                                                 "microsoft\\vault"};

constexpr std::array<std::string_view, 4> kHomeConfigFolders = {".config", ".local", ".cache",
                                                                ".var"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& names, std::string_view name) {
  return std::ranges::find(names, name) != names.end();
}

std::vector<std::string_view> segments_of(std::string_view text) {
  std::vector<std::string_view> segments;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\\', start), text.size());
    if (end > start) {
      segments.push_back(text.substr(start, end - start));
    }
    start = end + 1;
  }
  return segments;
}

std::optional<std::filesystem::path> home_folder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') {
    return std::nullopt;
  }
  return std::filesystem::path(home);
}

// "~" and "~/…" as the home folder; other texts unchanged.
std::filesystem::path with_home(std::string_view path) {
  const auto home = home_folder();
  if (home && (path == "~" || path.starts_with("~/"))) {
    return *home / std::filesystem::path(path.substr(std::min<std::size_t>(2, path.size())));
  }
  return std::filesystem::path(path);
}

bool names_a_file(std::string_view path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(with_home(path), ignored);
}

bool in_listed_names(std::string_view path, const std::string& lowered) {
  const std::vector<std::string_view> segments = segments_of(lowered);
  if (segments.empty()) {
    return false;
  }
  const std::string_view last = segments.back();
  if (listed(kCredentialFiles, last) || last.starts_with(".env")) {
    return true;
  }
  for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
    if (listed(kCredentialFolders, segments[i])) {
      return true;
    }
  }
  return listed(kCredentialFolders, last) && !names_a_file(path);
}

std::vector<std::filesystem::path> private_folders() {
  std::vector<std::filesystem::path> folders;
  if (const auto home = home_folder()) {
    for (const std::string_view name : kHomeConfigFolders) {
      folders.push_back(*home / name);
    }
  }
  if (auto data = runtime::data_dir()) {
    folders.push_back(std::move(*data));
  }
  if (auto logs = runtime::log_dir()) {
    folders.push_back(std::move(*logs));
  }
  return folders;
}

bool in_private_folder(std::string_view path) {
  const std::filesystem::path full = with_home(path);
  if (!full.is_absolute()) {
    return false;
  }
  return std::ranges::any_of(private_folders(), [&](const std::filesystem::path& folder) {
    return base::path_inside(full, folder, base::PathBound::equal_allowed);
  });
}

// Judged on the resolved form, so that a link inside a project does not lead elsewhere.
bool in_website_projects(std::string_view path) {
  const std::filesystem::path full = with_home(path);
  const auto data = runtime::data_dir();
  return full.is_absolute() && data &&
         base::path_inside(full, account::projects_dir(*data), base::PathBound::strictly_below);
}

bool names_credentials(std::string_view path) {
  std::string lowered = base::to_lower(path);
  std::ranges::replace(lowered, '/', '\\');
  if (in_listed_names(path, lowered)) {
    return true;
  }
  return std::ranges::any_of(kCredentialSubPaths, [&](std::string_view sub) {
    return lowered.find(sub) != std::string::npos;
  });
}

}  // namespace

bool is_credential_path(std::string_view path) {
  return names_credentials(path) || in_private_folder(path);
}

bool is_credential_path_to_open(std::string_view path) {
  return names_credentials(path) || (in_private_folder(path) && !in_website_projects(path));
}

}  // namespace mirevast::app_control
