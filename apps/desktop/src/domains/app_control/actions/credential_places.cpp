#include "domains/app_control/actions/credential_places.hpp"

#include <array>
#include <string_view>

#include "runtime/app_dirs.hpp"

namespace mirevast::app_control {

namespace {

namespace fs = std::filesystem;

enum class Base { home, config, data, state };

struct CredentialPlace {
  Base base;
  std::string_view path;
};

constexpr std::array kCredentialPlaces = {
    // Keys and certificates.
    CredentialPlace{Base::home, ".ssh"},    // SSH's private keys and its known hosts
    CredentialPlace{Base::home, ".gnupg"},  // GnuPG's private keys
    CredentialPlace{Base::home, ".pki"},    // NSS key and certificate stores (Chromium's)
    // Keyrings and password managers.
    CredentialPlace{Base::data, "keyrings"},         // GNOME's keyring, the Secret Service's
    CredentialPlace{Base::data, "kwalletd"},         // KDE's wallet
    CredentialPlace{Base::home, ".password-store"},  // pass
    CredentialPlace{Base::data, "gopass"},           // gopass's stores
    CredentialPlace{Base::config, "gopass"},         // gopass's settings and keys
    CredentialPlace{Base::config, "keepassxc"},      // KeePassXC: browser pairing keys
    CredentialPlace{Base::config, "KeePass"},        // KeePass 2
    CredentialPlace{Base::config, "Bitwarden"},      // Bitwarden's desktop vault
    CredentialPlace{Base::config, "Bitwarden CLI"},  // Bitwarden's command-line session
    CredentialPlace{Base::config, "1Password"},      // 1Password
    CredentialPlace{Base::config, "op"},             // 1Password's command-line session
    // Browser and mail profiles: saved logins, cookies, session tokens.
    CredentialPlace{Base::home, ".mozilla"},                          // Firefox
    CredentialPlace{Base::home, ".librewolf"},                        // LibreWolf
    CredentialPlace{Base::home, ".thunderbird"},                      // Thunderbird
    CredentialPlace{Base::config, "google-chrome"},                   // Chrome
    CredentialPlace{Base::config, "google-chrome-beta"},              // Chrome Beta
    CredentialPlace{Base::config, "chromium"},                        // Chromium
    CredentialPlace{Base::config, "BraveSoftware"},                   // Brave
    CredentialPlace{Base::config, "microsoft-edge"},                  // Edge
    CredentialPlace{Base::config, "vivaldi"},                         // Vivaldi
    CredentialPlace{Base::config, "opera"},                           // Opera
    CredentialPlace{Base::config, "falkon"},                          // Falkon
    CredentialPlace{Base::data, "epiphany"},                          // GNOME Web
    CredentialPlace{Base::data, "qutebrowser"},                       // qutebrowser
    CredentialPlace{Base::home, "snap/firefox"},                      // Firefox as a snap
    CredentialPlace{Base::home, "snap/chromium"},                     // Chromium as a snap
    CredentialPlace{Base::home, "snap/thunderbird"},                  // Thunderbird as a snap
    CredentialPlace{Base::home, ".var/app/org.mozilla.firefox"},      // Firefox as a Flatpak
    CredentialPlace{Base::home, ".var/app/org.chromium.Chromium"},    // Chromium as a Flatpak
    CredentialPlace{Base::home, ".var/app/com.google.Chrome"},        // Chrome as a Flatpak
    CredentialPlace{Base::home, ".var/app/com.brave.Browser"},        // Brave as a Flatpak
    CredentialPlace{Base::home, ".var/app/org.mozilla.Thunderbird"},  // Thunderbird as a Flatpak
    // Logins of network tools.
    CredentialPlace{Base::home, ".netrc"},             // curl's, ftp's and git's logins
    CredentialPlace{Base::home, ".git-credentials"},   // git's stored HTTP passwords
    CredentialPlace{Base::config, "git/credentials"},  // the same, where XDG puts them
    CredentialPlace{Base::home, ".pgpass"},            // PostgreSQL's passwords
    CredentialPlace{Base::home, ".my.cnf"},            // MySQL's client password
    CredentialPlace{Base::config, "rclone"},           // rclone's remotes with their tokens
    CredentialPlace{Base::config, "filezilla"},        // FileZilla's saved servers and passwords
    CredentialPlace{Base::config, "remmina"},          // Remmina's key for its passwords
    CredentialPlace{Base::data, "remmina"},            // Remmina's connections
    CredentialPlace{Base::home, ".purple"},            // Pidgin's accounts, passwords in plain text
    // Tokens of developers' and cloud tools.
    CredentialPlace{Base::config, "gh"},           // GitHub's command line
    CredentialPlace{Base::config, "hub"},          // hub, GitHub's older command line
    CredentialPlace{Base::config, "glab-cli"},     // GitLab's command line
    CredentialPlace{Base::home, ".docker"},        // Docker's registry logins (config.json)
    CredentialPlace{Base::home, ".kube"},          // Kubernetes' cluster credentials
    CredentialPlace{Base::home, ".aws"},           // AWS's access keys
    CredentialPlace{Base::home, ".azure"},         // Azure's command-line tokens
    CredentialPlace{Base::config, "gcloud"},       // Google Cloud's command line
    CredentialPlace{Base::home, ".oci"},           // Oracle Cloud's keys
    CredentialPlace{Base::config, "hcloud"},       // Hetzner Cloud's command line
    CredentialPlace{Base::config, "doctl"},        // DigitalOcean's command line
    CredentialPlace{Base::home, ".s3cfg"},         // s3cmd's keys
    CredentialPlace{Base::home, ".terraform.d"},   // Terraform's cloud token
    CredentialPlace{Base::home, ".vault-token"},   // HashiCorp Vault's token
    CredentialPlace{Base::config, "configstore"},  // Node tools' tokens (Firebase and others)
    CredentialPlace{Base::home, ".npmrc"},         // npm's registry tokens
    CredentialPlace{Base::home, ".pypirc"},        // PyPI's upload tokens
    CredentialPlace{Base::home, ".cargo/credentials.toml"},    // crates.io's token
    CredentialPlace{Base::home, ".cargo/credentials"},         // the same, older name
    CredentialPlace{Base::home, ".gem/credentials"},           // RubyGems' key
    CredentialPlace{Base::home, ".m2/settings.xml"},           // Maven's repository passwords
    CredentialPlace{Base::home, ".m2/settings-security.xml"},  // Maven's master password
    CredentialPlace{Base::home, ".gradle/gradle.properties"},  // Gradle's repository passwords
    // Editors' and messengers' signed-in state.
    CredentialPlace{Base::config, "Code"},             // VS Code: its state and sessions
    CredentialPlace{Base::config, "Code - OSS"},       // VS Code built from source
    CredentialPlace{Base::config, "VSCodium"},         // VSCodium
    CredentialPlace{Base::config, "JetBrains"},        // JetBrains' IDEs: settings, sessions
    CredentialPlace{Base::data, "JetBrains"},          // JetBrains' IDEs: their data
    CredentialPlace{Base::config, "Slack"},            // Slack's session
    CredentialPlace{Base::config, "discord"},          // Discord's token
    CredentialPlace{Base::config, "Signal"},           // Signal's database and its key
    CredentialPlace{Base::config, "Element"},          // Element's session
    CredentialPlace{Base::config, "teams-for-linux"},  // Teams' session
    // Shell and console histories: passwords typed on a command line stay in them.
    CredentialPlace{Base::home, ".bash_history"},       // bash
    CredentialPlace{Base::home, ".zsh_history"},        // zsh
    CredentialPlace{Base::home, ".zhistory"},           // zsh, another usual name
    CredentialPlace{Base::home, ".histfile"},           // zsh, as its setup writes it
    CredentialPlace{Base::data, "fish/fish_history"},   // fish
    CredentialPlace{Base::home, ".python_history"},     // Python's console
    CredentialPlace{Base::home, ".node_repl_history"},  // Node's console
    CredentialPlace{Base::home, ".psql_history"},       // PostgreSQL's console
    CredentialPlace{Base::home, ".mysql_history"},      // MySQL's console
    CredentialPlace{Base::home, ".sqlite_history"},     // SQLite's console
    CredentialPlace{Base::home, ".rediscli_history"},   // Redis' console
    CredentialPlace{Base::home, ".lesshst"},            // less's searches
    CredentialPlace{Base::state, "lesshst"},            // the same, where newer less keeps it
};

// The folder as the environment names it and as it lies below the home folder by default.
std::vector<fs::path> base_folders(const fs::path& home, const char* variable,
                                   const char* below_home) {
  std::vector<fs::path> folders = {home / below_home};
  if (auto named = runtime::xdg_base(variable, below_home); named && *named != folders.front()) {
    folders.push_back(std::move(*named));
  }
  return folders;
}

}  // namespace

std::vector<std::string> credential_places(const fs::path& home) {
  const std::vector<fs::path> homes = {home};
  const std::vector<fs::path> configs = base_folders(home, "XDG_CONFIG_HOME", ".config");
  const std::vector<fs::path> datas = base_folders(home, "XDG_DATA_HOME", ".local/share");
  const std::vector<fs::path> states = base_folders(home, "XDG_STATE_HOME", ".local/state");
  std::vector<std::string> places;
  for (const CredentialPlace& place : kCredentialPlaces) {
    const std::vector<fs::path>& folders = place.base == Base::home     ? homes
                                           : place.base == Base::config ? configs
                                           : place.base == Base::data   ? datas
                                                                        : states;
    for (const fs::path& folder : folders) {
      places.push_back((folder / place.path).string());
    }
  }
  return places;
}

}  // namespace mirevast::app_control
