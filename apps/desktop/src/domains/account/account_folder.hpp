#pragma once
// The names under which an account's files lie on disk: "lokal" for the local scope, else
// "konto-" and a hash of the scope, so that no scope text ever becomes part of a path.

#include <filesystem>
#include <string>
#include <string_view>

namespace mirevast::account {

inline constexpr std::string_view kExportPrefix = "mirevast-export-";

std::string account_folder_name(std::string_view scope);

// <data folder>/projekte: every account's website projects
std::filesystem::path projects_dir(const std::filesystem::path& data_dir);

// <data folder>/projekte/<account folder name>
std::filesystem::path account_projects_dir(const std::filesystem::path& data_dir,
                                           std::string_view scope);

// "mirevast-export-" + account folder name + "-"
std::string account_export_prefix(std::string_view scope);

}  // namespace mirevast::account
