#pragma once
// What a released shell may read and where it may write, both by allow-list, held by the kernel
// around the run (platform/file_reach.hpp).
//
// It reads the system's folders (programs, libraries, settings, the machine's state; not the
// homes, not the sessions' own folders in /run/user), the temporary and media folders, and of the
// home folder every entry whose name begins with no dot but `snap` (where snap programs keep
// their settings, as a dot-folder would), and of its dot-files and dot-folders only those that
// everyday command-line tools read to run and that hold no secret (the one list, with why each
// entry is on it, is in the source file). The shell sees the home folder with these entries
// alone: every other one, whatever program it belongs to, it can neither read nor list, nor even
// learn its name.
//
// It writes only where the user works: beneath each folder of the home folder whose name begins
// with no dot, but `bin` (Debian's ~/.profile puts it on PATH) and `snap`, beneath the temporary
// folders and the removable media, in a temporary folder of its own for each run (TMPDIR), and
// beneath the folders the user named when releasing it. Not the home folder itself, none of its
// dot-entries, no place programs start from, nor this program's own files wherever it is
// installed; a home folder beneath the temporary folder gets no right through it. This program's
// data and logs, and the configuration, data, state and cache folders where the environment
// moves them, are closed. A link in the home folder is shown as a link: what it leads to is read
// and written only where it lies.

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domains/app_control/app_control_error.hpp"
#include "platform/file_reach.hpp"

namespace mirevast::app_control {

// What the reach is drawn from.
struct ShellPlaces {
  std::filesystem::path home;
  std::filesystem::path data_folder;     // the program's own, as the start-up set it
  std::filesystem::path program_folder;  // where its program and modules lie
  std::vector<std::string> named;        // the folders the user named at the release
};

// None without an absolute home folder other than the root: the places cannot be named then.
std::optional<ShellPlaces> shell_places(std::filesystem::path data_folder,
                                        std::filesystem::path program_folder,
                                        std::vector<std::string> named);

// The folders it writes beneath whatever the user named, those that exist, as the user reads them
// (without control characters, invalid text as U+FFFD): the home folder's, the temporary and
// media folders.
std::vector<std::string> standard_write_folders(const ShellPlaces& places);

// The named folders that still hold as they were named: one that is gone, or that a link on the
// way now leads elsewhere, is left out.
std::vector<std::string> held_named_folders(const ShellPlaces& places);

// Both, the standard ones first.
std::vector<std::string> shell_write_folders(const ShellPlaces& places);

platform::FileReach released_shell_reach(const ShellPlaces& places);

// The folders the user may name for one shell.
inline constexpr std::size_t kMostNamedFolders = 20;

// The folder as it really lies, or why the shell may not write there: it is no folder (or its
// path is no text), it is the home folder itself or lies outside it, it is, holds or lies in a
// place programs start from, a dot-folder of the home folder or `snap`, a closed place, or this
// program's own files.
std::expected<std::string, AppControlError> named_write_folder(const ShellPlaces& places,
                                                               std::string_view text);

}  // namespace mirevast::app_control
