#pragma once
// The shell's updater: asks the system's own update feed for a newer version, downloads its
// package with progress messages, and installs it only after its minisign signature holds.
//
// The feed answers 204 when the running version is current, otherwise a JSON object with
// "version", "url" (the package) and "signature" (the base64 text of the minisign signature
// file), and optionally "notes" and "pub_date".

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "base/json.hpp"
#include "domains/update/update_error.hpp"

namespace mirevast::update {

struct UpdaterConfig {
  std::string base_url;    // empty: updates are off
  std::string public_key;  // base64 of the minisign public-key file; empty: nothing installs
  std::string current_version;
};

struct UpdateOffer {
  std::string version;
  std::string url;
  std::string signature;
  Json notes;
  Json pub_date;
};

struct VerifiedPackage {
  std::string bytes;
};

// The build's feed address and key, for the running version.
UpdaterConfig configured_updater();

std::string feed_path(std::string_view current_version);

std::expected<std::optional<UpdateOffer>, UpdateError> check_for_update(
    const UpdaterConfig& config);

// Sends {"event": "Started" | "Progress" | "Finished", ...} to `message` while downloading.
std::expected<VerifiedPackage, UpdateError> download_update(
    const UpdaterConfig& config, const UpdateOffer& offer,
    const std::function<void(const Json&)>& message);

// Replaces `target` by the package in one rename, executable.
std::expected<void, UpdateError> install_update(const VerifiedPackage& package,
                                                const std::filesystem::path& target);

}  // namespace mirevast::update
