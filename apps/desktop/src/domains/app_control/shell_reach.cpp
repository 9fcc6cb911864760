#include "domains/app_control/shell_reach.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>
#include <system_error>

#include "base/echoed_value.hpp"
#include "base/path_inside.hpp"
#include "base/unicode_space.hpp"
#include "base/utf8.hpp"
#include "domains/app_control/actions/credential_places.hpp"
#include "runtime/app_dirs.hpp"

namespace mirevast::app_control {

namespace {

namespace fs = std::filesystem;

// Folders of the home folder without a dot that are no place of work: Debian's ~/.profile puts
// ~/bin on PATH, and the snap programs keep their settings in ~/snap.
constexpr std::array<std::string_view, 2> kProgramsAtHome = {"bin", "snap"};

constexpr std::array<std::string_view, 3> kTemporaryFolders = {"/tmp", "/var/tmp", "/dev/shm"};
constexpr std::array<std::string_view, 3> kMediaFolders = {"/media", "/mnt", "/run/media"};

std::string real_text(const fs::path& path) {
  const auto real = base::canonical_path(path);
  return real ? real->string() : path.string();
}

bool is_real_folder(const fs::path& path) {
  std::error_code ignored;
  return fs::is_directory(fs::symlink_status(path, ignored));
}

// Sorted by name, so the release dialog lists them as a file manager would.
std::vector<std::string> home_work_folders(const fs::path& home) {
  std::vector<std::string> folders;
  std::error_code unreadable;
  for (const fs::directory_entry& entry : fs::directory_iterator(home, unreadable)) {
    const std::string name = entry.path().filename().string();
    if (!name.starts_with('.') &&
        std::ranges::find(kProgramsAtHome, name) == kProgramsAtHome.end() &&
        is_real_folder(entry.path())) {
      folders.push_back(real_text(entry.path()));
    }
  }
  std::ranges::sort(folders);
  return folders;
}

// The fixed ones, and the one the environment names where it neither lies in the home folder (a
// dot-folder would be opened to writes) nor holds it (the root would).
std::vector<std::string> temporary_folders(const fs::path& home) {
  std::vector<std::string> folders(kTemporaryFolders.begin(), kTemporaryFolders.end());
  std::error_code unset;
  const fs::path named = fs::temp_directory_path(unset);
  if (!unset && named.is_absolute() && base::path_outside(named, home) &&
      base::path_outside(home, named)) {
    const std::string text = real_text(named);
    if (std::ranges::find(folders, text) == folders.end()) {
      folders.push_back(text);
    }
  }
  return folders;
}

std::vector<std::string> folders_beside_named(const fs::path& home) {
  std::vector<std::string> folders = home_work_folders(home);
  std::vector<std::string> beside = temporary_folders(home);
  beside.insert(beside.end(), kMediaFolders.begin(), kMediaFolders.end());
  for (const std::string& folder : beside) {
    if (is_real_folder(folder)) {
      folders.push_back(folder);
    }
  }
  return folders;
}

std::vector<std::string> closed_places(const ShellPlaces& places) {
  std::vector<std::string> closed = credential_places(places.home);
  if (!places.data_folder.empty()) {
    closed.push_back(places.data_folder.string());
  }
  if (auto own = runtime::data_dir(); own && *own != places.data_folder) {
    closed.push_back(own->string());
  }
  if (auto logs = runtime::log_dir()) {
    closed.push_back(logs->string());
  }
  return closed;
}

// Everything but the named folders: the places a named one is judged against.
platform::FileReach standard_reach(const ShellPlaces& places) {
  platform::FileReach reach;
  reach.writable = folders_beside_named(places.home);
  reach.read_only.push_back(places.home.string());
  if (!places.program_folder.empty()) {
    reach.read_only.push_back(places.program_folder.string());
  }
  reach.closed = closed_places(places);
  return reach;
}

std::expected<std::string, AppControlError> refused_folder(AppControlError::Kind kind,
                                                           std::string_view text) {
  return std::unexpected(AppControlError{.kind = kind, .detail = std::string(text)});
}

std::vector<std::string> shown_folders(std::vector<std::string> folders) {
  for (std::string& folder : folders) {
    folder = base::without_control_characters(folder);
  }
  return folders;
}

}  // namespace

std::vector<std::string> held_named_folders(const ShellPlaces& places) {
  std::vector<std::string> held;
  for (const std::string& named : places.named) {
    if (const auto folder = named_write_folder(places, named); folder && *folder == named) {
      held.push_back(named);
    }
  }
  return held;
}

std::optional<ShellPlaces> shell_places(fs::path data_folder, fs::path program_folder,
                                        std::vector<std::string> named) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    return std::nullopt;
  }
  return ShellPlaces{.home = fs::path(home).lexically_normal(),
                     .data_folder = std::move(data_folder),
                     .program_folder = std::move(program_folder),
                     .named = std::move(named)};
}

std::vector<std::string> standard_write_folders(const ShellPlaces& places) {
  return shown_folders(folders_beside_named(places.home));
}

std::vector<std::string> shell_write_folders(const ShellPlaces& places) {
  std::vector<std::string> folders = standard_write_folders(places);
  std::ranges::copy(held_named_folders(places), std::back_inserter(folders));
  return folders;
}

platform::FileReach released_shell_reach(const ShellPlaces& places) {
  platform::FileReach reach = standard_reach(places);
  std::ranges::copy(held_named_folders(places), std::back_inserter(reach.writable));
  return reach;
}

std::expected<std::string, AppControlError> named_write_folder(const ShellPlaces& places,
                                                               std::string_view text) {
  using Kind = AppControlError::Kind;
  const std::string_view trimmed = base::trim_white_space(text);
  fs::path path(trimmed);
  if (trimmed == "~" || trimmed.starts_with("~/")) {
    path = places.home / fs::path(trimmed.substr(std::min<std::size_t>(2, trimmed.size())));
  }
  const auto real = base::canonical_path(path);
  if (!path.is_absolute() || !real || !is_real_folder(*real) ||
      !base::is_valid_utf8(real->string())) {
    return refused_folder(Kind::not_a_folder, trimmed);
  }
  const std::string folder = real->string();
  const std::string home = real_text(places.home);
  if (folder == home) {
    return refused_folder(Kind::whole_home_folder, trimmed);
  }
  if (!platform::at_or_beneath(folder, home)) {
    return refused_folder(Kind::folder_outside_home, trimmed);
  }
  const auto kept = platform::reach_places(standard_reach(places));
  if (platform::access_at(kept, folder) == platform::PlaceAccess::closed ||
      platform::holds_closed_place(kept, folder)) {
    return refused_folder(Kind::folder_with_credentials, trimmed);
  }
  if (!places.program_folder.empty()) {
    const std::string program = real_text(places.program_folder);
    if (platform::at_or_beneath(folder, program) || platform::at_or_beneath(program, folder)) {
      return refused_folder(Kind::folder_of_program, trimmed);
    }
  }
  return folder;
}

}  // namespace mirevast::app_control
