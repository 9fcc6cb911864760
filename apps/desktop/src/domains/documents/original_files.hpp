#pragma once
// The originals folder on disk: one file per document version named by its id, written through
// a fragment "<id>.<32 hex>.part" that is flushed, read back and checked against the content
// hash before a rename puts it in place. A fragment left by a crash is found again by its id;
// one whose write failed is removed at once, so that a full disk keeps none of it.

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "domains/documents/source_error.hpp"

namespace mirevast::documents {

std::filesystem::path originals_folder(const std::filesystem::path& data_dir);

// "sources/" and the id.
std::string stored_path_for(std::string_view id);

// Copies the file `arrived` as the original named `id`, piece by piece. Storage for a failure
// of the folder, the fragment, the copy, the flush, the read-back or the rename, with the file
// system's German text; ContentMismatch when the bytes read back differ from the hash. Either
// way no fragment stays.
std::expected<void, SourceError> write_original(const std::filesystem::path& data_dir,
                                                std::string_view id,
                                                const std::filesystem::path& arrived,
                                                std::string_view expected_hash);

// The entries of a folder, in listing order.
std::expected<std::vector<std::filesystem::path>, std::error_code> list_folder(
    const std::filesystem::path& folder);

// The fragments of one id in the folder, in listing order; none when the folder is absent.
std::expected<std::vector<std::filesystem::path>, std::error_code> list_fragments(
    const std::filesystem::path& folder, std::string_view id);

// What precedes the first "." of a folder entry's name: the id it belongs to.
std::string entry_key(const std::filesystem::path& entry);

}  // namespace mirevast::documents
