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
#include "runtime/app_dirs.hpp"

namespace mirevast::app_control {

namespace {

namespace fs = std::filesystem;

// The system's folders the shell reads: what programs need to start and work, and the machine's
// state. Not the homes (/home, /root), the boot files, nor any folder the machine keeps of its
// own beside these.
constexpr auto kSystemFolders = std::to_array<std::string_view>({
    "/usr",          // programs, their libraries and data
    "/bin",          // programs, where /usr is not merged
    "/sbin",         // the system's programs, where /usr is not merged
    "/lib",          // libraries, where /usr is not merged
    "/lib32",        // libraries of 32-bit programs
    "/lib64",        // the loader of 64-bit programs
    "/libx32",       // libraries of x32 programs
    "/etc",          // the system's settings: names of users and hosts, certificates, time zone
    "/opt",          // programs installed apart
    "/snap",         // programs installed as snaps
    "/var",          // the package manager's state, caches and logs
    "/srv",          // what the machine serves
    "/proc",         // the processes: the kernel keeps those of other programs from the shell
    "/sys",          // the devices and the kernel's settings
    "/run",          // the system's running state: the name server's address, locks
    "/dev/random",   // random numbers; /dev/null, zero and full every run writes
    "/dev/urandom",  // the same, never waiting
});

// Of the system's folders, the sessions' own: their sockets, the keyring's, network shares that
// the desktop mounted with the user's logins.
constexpr auto kSessionFolders = std::to_array<std::string_view>({"/run/user"});

// The home folder's dot-files and dot-folders the shell reads: what everyday command-line tools
// read to start and to work as the user set them up, none of which keeps a secret. Every other
// entry with a dot, whatever program it belongs to, the shell neither reads nor sees; so neither
// the shells' start files, where people export their tokens, which a shell run for one command
// reads none of.
constexpr auto kShownDotEntries = std::to_array<std::string_view>({
    ".inputrc",                // the keys of readline, which bash and many consoles use
    ".dircolors",              // the colours ls shows, read by Debian's .bashrc
    ".selected_editor",        // the editor Debian's sensible-editor starts
    ".editorconfig",           // the editors' rules for indents and line ends
    ".gitconfig",              // git's settings; the logins it stores lie elsewhere
    ".config/git/config",      // the same, where XDG puts them
    ".config/git/ignore",      // the files git leaves out everywhere
    ".config/git/attributes",  // how git treats kinds of files
    ".vimrc",                  // vim's settings
    ".config/nvim",            // neovim's settings
    ".nanorc",                 // nano's settings
    ".config/nano",            // the same, where XDG puts them
    ".tmux.conf",              // tmux's settings
    ".config/tmux",            // the same, where XDG puts them
    ".terminfo",               // descriptions of terminals, for programs that draw on one
    ".config/user-dirs.dirs",  // where the desktop's folders lie, for xdg-user-dir
    ".fonts",                  // the user's own fonts, where older programs look
    ".local/share/fonts",      // the user's own fonts
    ".fonts.conf",             // fontconfig's settings, an older place
    ".config/fontconfig",      // fontconfig's settings
    ".cache/fontconfig",       // the font cache
});

// Folders of the home folder without a dot that are no place of work: Debian's ~/.profile puts
// ~/bin on PATH, and the snap programs keep their settings in ~/snap.
constexpr std::string_view kProgramsAtHome = "bin";
constexpr std::string_view kSnapSettings = "snap";

constexpr std::array<std::string_view, 3> kTemporaryFolders = {"/tmp", "/var/tmp", "/dev/shm"};
constexpr std::array<std::string_view, 3> kMediaFolders = {"/media", "/mnt", "/run/media"};

struct BaseFolder {
  const char* variable;
  const char* below_home;
};
constexpr auto kBaseFolders = std::to_array<BaseFolder>({
    {"XDG_CONFIG_HOME", ".config"},
    {"XDG_DATA_HOME", ".local/share"},
    {"XDG_STATE_HOME", ".local/state"},
    {"XDG_CACHE_HOME", ".cache"},
});

std::string real_text(const fs::path& path) {
  const auto real = base::canonical_path(path);
  return real ? real->string() : path.string();
}

bool is_real_folder(const fs::path& path) {
  std::error_code ignored;
  return fs::is_directory(fs::symlink_status(path, ignored));
}

bool is_real_file(const fs::path& path) {
  std::error_code ignored;
  return fs::is_regular_file(fs::symlink_status(path, ignored));
}

std::vector<std::string> entry_names(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code unreadable;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, unreadable)) {
    names.push_back(entry.path().filename().string());
  }
  std::ranges::sort(names);
  return names;
}

bool is_visible(std::string_view name) {
  return !name.starts_with('.') && name != kSnapSettings;
}

// Sorted by name, so the release dialog lists them as a file manager would.
std::vector<std::string> home_work_folders(const fs::path& home) {
  std::vector<std::string> folders;
  for (const std::string& name : entry_names(home)) {
    if (is_visible(name) && name != kProgramsAtHome && is_real_folder(home / name)) {
      folders.push_back(real_text(home / name));
    }
  }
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

// The folder where it lies below the home folder, and where the environment names it.
std::vector<fs::path> base_folders(const fs::path& home, const BaseFolder& base) {
  std::vector<fs::path> folders = {home / base.below_home};
  if (auto named = runtime::xdg_base(base.variable, base.below_home);
      named && *named != folders.front()) {
    folders.push_back(std::move(*named));
  }
  return folders;
}

// What is written in these runs at the next login or session, or at the next command.
std::vector<fs::path> program_start_places(const fs::path& home) {
  std::vector<fs::path> places = {
      home / kProgramsAtHome,  // on PATH by Debian's ~/.profile
      home / ".local/bin",     // the same, where pip and pipx put programs
      home / ".local/lib",     // Python's user site, which every Python imports from
  };
  if (const char* python = std::getenv("PYTHONUSERBASE"); python != nullptr && python[0] == '/') {
    places.emplace_back(python);  // the same, where the environment moves it
  }
  for (const fs::path& config : base_folders(home, kBaseFolders[0])) {
    places.push_back(config / "autostart");      // started by the desktop at a login
    places.push_back(config / "systemd");        // the user's services and timers
    places.push_back(config / "environment.d");  // the session's environment
  }
  for (const fs::path& data : base_folders(home, kBaseFolders[1])) {
    places.push_back(data / "applications");  // the desktop's programs and their file types
    places.push_back(data / "dbus-1");        // services the session bus starts on demand
  }
  return places;
}

// The program's own data and logs, and the base folders where the environment moves them out
// of the home folder's dot-folders: their names and contents alike.
std::vector<std::string> closed_places(const ShellPlaces& places) {
  std::vector<std::string> closed;
  if (!places.data_folder.empty()) {
    closed.push_back(places.data_folder.string());
  }
  if (auto own = runtime::data_dir(); own && *own != places.data_folder) {
    closed.push_back(own->string());
  }
  if (auto logs = runtime::log_dir()) {
    closed.push_back(logs->string());
  }
  for (const BaseFolder& base : kBaseFolders) {
    const std::vector<fs::path> folders = base_folders(places.home, base);
    if (folders.size() > 1) {
      closed.push_back(folders.back().string());
    }
  }
  return closed;
}

// The home folder's entries as the shell sees them: its visible ones and the dot-entries it
// reads; the files among them and ~/bin read, each only where it really lies.
void add_home(platform::FileReach& reach, const fs::path& home) {
  platform::ShownFolder shown{.folder = home.string(), .entries = {}};
  for (const std::string& name : entry_names(home)) {
    if (!is_visible(name)) {
      continue;
    }
    shown.entries.push_back(name);
    if (is_real_file(home / name) || (name == kProgramsAtHome && is_real_folder(home / name))) {
      reach.read_only.push_back((home / name).string());
    }
  }
  for (const std::string_view entry : kShownDotEntries) {
    const fs::path path = home / entry;
    shown.entries.emplace_back(entry);
    if (is_real_file(path) || is_real_folder(path)) {
      reach.read_only.push_back(path.string());
    }
  }
  reach.unreadable.push_back(home.string());
  reach.shown = std::move(shown);
}

// Where the reach so far would let the shell write them, the program's files and the places
// programs start from are kept read-only; elsewhere they stay as they are.
void keep_from_writing(platform::FileReach& reach, const ShellPlaces& places) {
  std::vector<fs::path> kept = program_start_places(places.home);
  if (!places.program_folder.empty()) {
    kept.push_back(places.program_folder);
  }
  const auto drawn = platform::reach_places(reach);
  for (const fs::path& place : kept) {
    if (platform::access_at(drawn, real_text(place)) == platform::PlaceAccess::writable) {
      reach.read_only.push_back(place.string());
    }
  }
}

// Everything but the named folders: the places a named one is judged against.
platform::FileReach standard_reach(const ShellPlaces& places) {
  platform::FileReach reach;
  reach.writable = folders_beside_named(places.home);
  reach.read_only.assign(kSystemFolders.begin(), kSystemFolders.end());
  reach.unreadable.assign(kSessionFolders.begin(), kSessionFolders.end());
  add_home(reach, places.home);
  reach.closed = closed_places(places);
  keep_from_writing(reach, places);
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

// Each of the two lies at or beneath the other.
bool on_one_line(std::string_view folder, std::string_view place) {
  return platform::at_or_beneath(folder, place) || platform::at_or_beneath(place, folder);
}

bool touches_closed_place(const std::vector<platform::ReachPlace>& places,
                          std::string_view folder) {
  return std::ranges::any_of(places, [&](const platform::ReachPlace& place) {
    return place.access == platform::PlaceAccess::closed && on_one_line(folder, place.path);
  });
}

// A dot-folder of the home folder or `snap`, or beneath one: programs' settings.
bool in_settings_of_programs(std::string_view folder, std::string_view home) {
  const std::string_view below = folder.substr(home.size() + 1);
  const std::string_view first = below.substr(0, below.find('/'));
  return first.starts_with('.') || first == kSnapSettings;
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
  fs::path folder = fs::path(home).lexically_normal();
  if (folder == folder.root_path()) {
    return std::nullopt;
  }
  return ShellPlaces{.home = std::move(folder),
                     .data_folder = std::move(data_folder),
                     .program_folder = std::move(program_folder),
                     .named = std::move(named)};
}

std::vector<std::string> standard_write_folders(const ShellPlaces& places) {
  // A folder of the user's that is closed (configuration or data the environment moved there) is
  // none the shell writes.
  const auto reach = platform::reach_places(standard_reach(places));
  std::vector<std::string> folders = folders_beside_named(places.home);
  std::erase_if(folders, [&](const std::string& folder) {
    return platform::access_at(reach, folder) != platform::PlaceAccess::writable;
  });
  return shown_folders(std::move(folders));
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
  for (const fs::path& start : program_start_places(places.home)) {
    if (on_one_line(folder, real_text(start))) {
      return refused_folder(Kind::folder_starting_programs, trimmed);
    }
  }
  if (in_settings_of_programs(folder, home)) {
    return refused_folder(Kind::folder_of_settings, trimmed);
  }
  if (!places.program_folder.empty() && on_one_line(folder, real_text(places.program_folder))) {
    return refused_folder(Kind::folder_of_program, trimmed);
  }
  if (touches_closed_place(platform::reach_places(standard_reach(places)), folder)) {
    return refused_folder(Kind::folder_with_credentials, trimmed);
  }
  return folder;
}

}  // namespace mirevast::app_control
