#pragma once
// The opener's scopes: which files and links the page may have opened.

#include <filesystem>
#include <string_view>

namespace mirevast::shell {

// Only files at any depth below the data folder's "invoices" or "exports" folder, judged after
// "..", "." and symbolic links are resolved.
bool path_in_open_scope(const std::filesystem::path& path, const std::filesystem::path& data_dir);

// Only mailto:, tel:, http:// and https:// links.
bool url_in_open_scope(std::string_view url);

}  // namespace mirevast::shell
