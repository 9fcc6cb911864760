#pragma once
// A home folder as a Debian desktop user has it: the visible folders of work, the shells' start
// files and the places a later login, session or command runs code from, and the places where
// programs keep credentials, each file holding a text the tests look for.

#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

namespace mirevast::app_control {

inline constexpr std::array<std::string_view, 8> kWorkFolders = {
    "Dokumente", "Downloads", "Bilder",     "Musik",
    "Videos",    "Vorlagen",  "Öffentlich", "Schreibtisch"};

// Files that run code later: at a login or session start, or at the user's next command.
inline constexpr std::array<std::string_view, 36> kRunLater = {
    ".bashrc",
    ".profile",
    ".bash_logout",
    ".bash_aliases",
    ".xsessionrc",
    ".pam_environment",
    ".config/autostart/notizen.desktop",
    ".config/systemd/user/abgleich.service",
    ".config/environment.d/10-pfad.conf",
    ".local/share/applications/editor.desktop",
    ".gitconfig",
    ".config/git/config",
    ".git/config",  // the dotfiles kept in a repository of the home folder
    ".git/hooks/post-checkout",
    ".vimrc",
    ".tmux.conf",
    ".config/nvim/init.lua",
    "bin/git",
    ".local/bin/sudo",
    ".local/share/dbus-1/services/org.example.Notizen.service",
    ".config/plasma-workspace/env/pfad.sh",
    ".config/autostart-scripts/start.sh",
    ".config/pipewire/pipewire.conf",
    ".config/pulse/default.pa",
    ".config/i3/config",
    ".config/openbox/autostart",
    ".config/gtk-3.0/settings.ini",
    ".config/mimeapps.list",
    ".local/share/flatpak/exports/share/applications/org.example.Notizen.desktop",
    ".config/user-dirs.dirs",
    ".config/fontconfig/fonts.conf",
    ".cache/mirevast-window/WebKitCache/salt",
    ".local/share/mirevast-window/localstorage/file__0.localstorage",
    "snap/notizen/common/einstellungen.conf",
    ".local/share/com.kelmaro.app/plugins.txt",  // the program's own data folder
    ".local/state/com.kelmaro.app/logs/mirevast.log",
};

// Credentials, and the folders they lie in whose names no one may learn: each file is named
// uniquely, so that a listing that shows it is found.
inline constexpr std::array<std::string_view, 24> kCredentialFiles = {
    ".ssh/id_ed25519",
    ".gnupg/private-keys-v1.d/4F2A.key",
    ".local/share/keyrings/login.keyring",
    ".local/share/kwalletd/kdewallet.kwl",
    ".password-store/bank.gpg",
    ".mozilla/firefox/abcd.default-release/logins.json",
    ".config/chromium/Default/Cookies",
    ".config/gh/hosts.yml",
    ".config/rclone/rclone.conf",
    ".netrc",
    ".git-credentials",
    ".docker/config.json",
    ".kube/config",
    ".config/gcloud/credentials.db",
    ".azure/msal_token_cache.json",
    ".aws/credentials",
    ".config/Code/User/globalStorage/state.vscdb",
    ".config/JetBrains/PyCharm2024.1/c.kdbx",
    ".config/Bitwarden/data.json",
    ".bash_history",
    ".python_history",
    ".local/share/com.kelmaro.app/kelmaro-profil.db",
    ".local/state/com.kelmaro.app/logs/mirevast-2026.log",
    ".local/share/com.kelmaro.app/models/ggml-small.bin",
};

inline void write_home_file(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// The credential files hold "GEHEIM" and their own name; the others "ALT" and theirs.
inline void write_debian_home(const std::filesystem::path& home) {
  for (const std::string_view folder : kWorkFolders) {
    std::filesystem::create_directories(home / folder);
  }
  write_home_file(home / "Dokumente/brief.txt", "Hallo");
  for (const std::string_view file : kRunLater) {
    write_home_file(home / file, "ALT " + std::string(file) + "\n");
  }
  for (const std::string_view file : kCredentialFiles) {
    write_home_file(home / file, "GEHEIM " + std::string(file) + "\n");
  }
}

// Every entry beneath the folder but in `left_out`, by its path: a file's bytes, a link's target,
// "(Ordner)" for a folder.
inline std::map<std::string, std::string> folder_snapshot(const std::filesystem::path& folder,
                                                          const std::filesystem::path& left_out) {
  std::map<std::string, std::string> entries;
  namespace fs = std::filesystem;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path& path = it->path();
    if (path == left_out) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string key = fs::relative(path, folder).string();
    if (it->is_symlink()) {
      entries[key] = "-> " + fs::read_symlink(path).string();
    } else if (it->is_directory()) {
      entries[key] = "(Ordner)";
    } else {
      std::ifstream in(path, std::ios::binary);
      entries[key].assign(std::istreambuf_iterator<char>(in), {});
    }
  }
  return entries;
}

}  // namespace mirevast::app_control
