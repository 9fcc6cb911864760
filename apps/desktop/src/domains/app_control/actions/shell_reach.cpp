#include "domains/app_control/actions/shell_reach.hpp"

#include <array>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/app_dirs.hpp"

namespace mirevast::app_control {

namespace {

namespace fs = std::filesystem;

// Below the home folder.
constexpr std::array<std::string_view, 19> kCredentialsAtHome = {
    ".ssh",
    ".gnupg",
    ".aws",
    ".azure",
    ".kube",
    ".docker",
    ".password-store",
    ".pki",
    ".mozilla",
    ".thunderbird",
    ".netrc",
    ".git-credentials",
    ".pgpass",
    ".npmrc",
    "snap/firefox",
    "snap/chromium",
    ".var/app/org.mozilla.firefox",
    ".var/app/org.chromium.Chromium",
    ".var/app/com.google.Chrome",
};
// Below the configuration folder: browser profiles and cloud keys.
constexpr std::array<std::string_view, 7> kCredentialsInConfig = {
    "google-chrome", "chromium", "BraveSoftware", "microsoft-edge", "vivaldi", "opera", "gcloud",
};
// Below the data folder of the desktop.
constexpr std::array<std::string_view, 1> kCredentialsInData = {"keyrings"};

constexpr std::array<std::string_view, 15> kStartFilesAtHome = {
    ".profile",  ".bashrc",   ".bash_profile", ".bash_login",      ".bash_logout",
    ".zshenv",   ".zprofile", ".zshrc",        ".zlogin",          ".zlogout",
    ".xprofile", ".xsession", ".xsessionrc",   ".pam_environment", ".xinitrc",
};
constexpr std::array<std::string_view, 4> kStartPlacesInConfig = {"autostart", "systemd",
                                                                  "environment.d", "fish"};
constexpr std::array<std::string_view, 2> kStartPlacesInData = {"applications", "systemd"};

constexpr std::array<std::string_view, 6> kWritableBesideHome = {
    "/tmp", "/var/tmp", "/dev/shm", "/media", "/mnt", "/run/media"};

// The folder as the environment names it and as it lies below the home folder by default: a
// login reads the default one, whatever this program's environment says.
std::vector<fs::path> base_folders(const fs::path& home, const char* variable,
                                   const char* below_home) {
  std::vector<fs::path> folders = {home / below_home};
  if (auto named = runtime::xdg_base(variable, below_home); named && *named != folders.front()) {
    folders.push_back(std::move(*named));
  }
  return folders;
}

template <std::size_t N>
void add_below(std::vector<std::string>& places, const std::vector<fs::path>& folders,
               const std::array<std::string_view, N>& names) {
  for (const fs::path& folder : folders) {
    for (const std::string_view name : names) {
      places.push_back((folder / name).string());
    }
  }
}

}  // namespace

std::optional<platform::FileReach> released_shell_reach(const fs::path& data_folder) {
  const char* home_text = std::getenv("HOME");
  if (home_text == nullptr || home_text[0] != '/') {
    return std::nullopt;
  }
  const fs::path home(home_text);
  const std::vector<fs::path> homes = {home};
  const std::vector<fs::path> configs = base_folders(home, "XDG_CONFIG_HOME", ".config");
  const std::vector<fs::path> datas = base_folders(home, "XDG_DATA_HOME", ".local/share");

  platform::FileReach reach;
  reach.writable.push_back(home.string());
  reach.writable.insert(reach.writable.end(), kWritableBesideHome.begin(),
                        kWritableBesideHome.end());
  add_below(reach.closed, homes, kCredentialsAtHome);
  add_below(reach.closed, configs, kCredentialsInConfig);
  add_below(reach.closed, datas, kCredentialsInData);
  if (!data_folder.empty()) {
    reach.closed.push_back(data_folder.string());
  }
  if (auto own = runtime::data_dir(); own && *own != data_folder) {
    reach.closed.push_back(own->string());
  }
  add_below(reach.read_only, homes, kStartFilesAtHome);
  add_below(reach.read_only, configs, kStartPlacesInConfig);
  add_below(reach.read_only, datas, kStartPlacesInData);
  return reach;
}

}  // namespace mirevast::app_control
