#pragma once
// Where the program keeps its files: the data folder (database, diagnostics, exports, …) and
// the log folder, both under the application identifier, and the folders inside the data folder
// that the program writes files into and records them by their path.

#include <array>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/identity.hpp"

namespace mirevast::runtime {

// The managed folders, directly in the data folder. Their names are part of what is stored: a
// row names its file as "<folder>/<file name>".
inline constexpr std::string_view kSourcesFolder = "sources";           // documents' originals
inline constexpr std::string_view kInvoicesFolder = "invoices";         // invoice PDFs, XRechnung
inline constexpr std::string_view kBankImportsFolder = "bank_imports";  // statements' originals
inline constexpr std::string_view kExportsFolder = "exports";           // data and audit exports
inline constexpr std::array<std::string_view, 4> kManagedFolders = {
    kSourcesFolder, kInvoicesFolder, kBankImportsFolder, kExportsFolder};

// The user's text where the state names no data folder.
inline constexpr std::string_view kDataFolderUnknown =
    "Konnte das App-Datenverzeichnis nicht bestimmen.";

// The speech models the user installs, in the data folder.
inline constexpr std::string_view kModelsFolder = "models";

// Files a browser sent, each held there only for the call that reads it.
inline constexpr std::string_view kUploadsFolder = "uploads";

bool is_managed_folder(std::string_view name);

// An XDG base folder: the variable when it holds an absolute path, else HOME joined with the
// fallback. Relative values are ignored, as the base-directory rules ask.
std::expected<std::filesystem::path, std::string> xdg_base(const char* variable,
                                                           const char* home_fallback);

// $XDG_DATA_HOME/com.kelmaro.app, else ~/.local/share/com.kelmaro.app.
std::expected<std::filesystem::path, std::string> data_dir();
// A data folder's name among the user's profiles: 32 hexadecimal digits of the SHA-256 of its
// canonical path, so the same folder reached by another way has the same name.
std::string profile_hash(const std::filesystem::path& data_dir);

// How the application's bus name and a sign-in's return link name the profile: nothing for the
// default one (the folder the XDG defaults give, ~/.local/share/com.kelmaro.app), which a link
// the desktop opens reaches without a name, its hash for any other.
std::optional<std::string> named_profile(const std::filesystem::path& data_dir);

// $XDG_STATE_HOME/com.kelmaro.app/logs, else ~/.local/state/com.kelmaro.app/logs.
std::expected<std::filesystem::path, std::string> log_dir();

}  // namespace mirevast::runtime
