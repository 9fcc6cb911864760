#pragma once
// Checks a minisign signature over an update package against the configured public key, so
// nothing from the feed is installed unless the release key signed it.

#include <expected>
#include <string>
#include <string_view>

#include "domains/update/update_error.hpp"

namespace mirevast::update {

// `public_key` is the base64 text of a minisign public-key file; `signature` the text of a
// minisign signature file. Succeeds only when the key ids match and both the package signature
// ("Ed" over the package, "ED" over its BLAKE2b-512 hash) and the trusted comment's signature
// hold.
std::expected<void, UpdateError> verify_minisign(std::string_view public_key,
                                                 std::string_view signature,
                                                 std::string_view package);

}  // namespace mirevast::update
