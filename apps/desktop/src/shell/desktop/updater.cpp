/*
 * Asks the update feed for a newer version, downloads the offered package, checks its signature
 * and puts it in place of a program file. The steps pass values on: check_for_update yields an
 * UpdateOffer, download_update turns that into a VerifiedPackage, and install_update takes only
 * such a package. No state is kept between calls, and failures come back as error texts.
 */
#include "shell/desktop/updater.hpp"

#include <fstream>

#include <httplib.h>
#include <sodium.h>

#include "build_info.hpp"
#include "shell/desktop/minisign.hpp"

namespace mirevast::shell {

namespace {

constexpr std::string_view kFeedPath = "/updates/windows-x86_64/{{current_version}}";
constexpr std::string_view kVersionPlaceholder = "{{current_version}}";
constexpr time_t kTimeoutSeconds = 60;

struct Address {
  std::string origin;  // scheme, host and port
  std::string path;
};

// The search for the path's slash starts behind the scheme's own two: with https, "://" is found
// at 5, so it starts at 8. Without a later slash the path is "/"; another scheme gives nullopt.
std::optional<Address> split_url(std::string_view url) {
  if (!url.starts_with("http://") && !url.starts_with("https://")) {
    return std::nullopt;
  }
  std::size_t slash = url.find('/', url.find("://") + 3);
  if (slash == std::string_view::npos) {
    return Address{std::string(url), "/"};
  }
  return Address{std::string(url.substr(0, slash)), std::string(url.substr(slash))};
}

httplib::Client client_for(const Address& address) {
  httplib::Client client(address.origin);
  // Both limits apply to a single wait, for the connection or for more data, so a long download
  // may take more than 60 seconds in all.
  client.set_connection_timeout(kTimeoutSeconds, 0);
  client.set_read_timeout(kTimeoutSeconds, 0);
  client.set_follow_location(true);
  return client;
}

std::expected<UpdateOffer, std::string> read_offer(const std::string& body) {
  // With exceptions turned off, malformed JSON gives a discarded value, which is no object and so
  // fails the check below.
  Json answer = Json::parse(body, nullptr, false);
  if (!answer.is_object() || !answer.contains("version") || !answer["version"].is_string() ||
      !answer.contains("url") || !answer["url"].is_string()) {
    return std::unexpected("the update feed answered no update description");
  }
  // Notes and date are optional and become null. A missing signature does not spoil the offer
  // here; download_update refuses it later.
  UpdateOffer offer{answer["version"].get<std::string>(), answer["url"].get<std::string>(), "",
                    answer.value("notes", Json()), answer.value("pub_date", Json())};
  if (answer.contains("signature") && answer["signature"].is_string()) {
    offer.signature = answer["signature"].get<std::string>();
  }
  return offer;
}

// Base64 turns 4 characters into at most 3 bytes, so a buffer of the encoded length is large
// enough; 8 characters without padding give 6 bytes, and the string is cut to that. No characters
// are ignored, so a line break within the text makes decoding fail.
std::optional<std::string> decoded_signature(const std::string& encoded) {
  std::string out(encoded.size(), '\0');
  std::size_t length = 0;
  if (encoded.empty() || sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(),
                                           encoded.data(), encoded.size(), nullptr, &length,
                                           nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

// Null tells the page that the size is unknown: the header is missing, is no number, or is too
// large for stoll, which throws in the last two cases.
Json content_length(const httplib::Response& response) {
  if (!response.has_header("Content-Length")) {
    return nullptr;
  }
  try {
    return std::stoll(response.get_header_value("Content-Length"));
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace

UpdaterConfig configured_updater() {
  return {build_info::kApiBaseUrl, build_info::kUpdatePublicKey, build_info::kVersion};
}

// With version 1.4.0 the path's last segment becomes "1.4.0". kFeedPath must keep the placeholder,
// because replace() throws when find() has no match.
std::string feed_path(std::string_view current_version) {
  std::string path(kFeedPath);
  return path.replace(path.find(kVersionPlaceholder), kVersionPlaceholder.size(), current_version);
}

// Three results are possible: an error text, an empty optional when the feed answers 204 for no
// update, or the offer.
std::expected<std::optional<UpdateOffer>, std::string> check_for_update(
    const UpdaterConfig& config) {
  auto address = split_url(config.base_url);
  if (!address) {
    return std::unexpected("updates are not configured in this build");
  }
  // feed_path() starts with a slash, so a bare "/" is dropped to avoid a double one; a base path
  // "/api" stays in front.
  std::string base_path = address->path == "/" ? "" : address->path;
  auto result = client_for(*address).Get(base_path + feed_path(config.current_version));
  if (!result) {
    return std::unexpected("the update feed could not be reached");
  }
  if (result->status == 204) {
    return std::nullopt;
  }
  if (result->status != 200) {
    return std::unexpected("the update feed answered status " + std::to_string(result->status));
  }
  auto offer = read_offer(result->body);
  if (!offer) {
    return std::unexpected(offer.error());
  }
  return std::optional<UpdateOffer>(std::move(*offer));
}

std::expected<VerifiedPackage, std::string> download_update(
    const UpdaterConfig& config, const UpdateOffer& offer,
    const std::function<void(const Json&)>& message) {
  // Checked before any transfer, so an offer that could not be verified costs no download.
  auto signature = decoded_signature(offer.signature);
  if (!signature || config.public_key.empty()) {
    return std::unexpected("the update carries no signature that could be checked");
  }
  auto address = split_url(offer.url);
  if (!address) {
    return std::unexpected("the update's download address is not http or https");
  }
  VerifiedPackage package;
  auto result = client_for(*address).Get(
      address->path,
      [&](const httplib::Response& response) {
        message({{"event", "Started"}, {"data", {{"contentLength", content_length(response)}}}});
        // Returning false ends the transfer at the headers, so the body of an error answer is not
        // collected.
        return response.status == 200;
      },
      [&](const char* data, std::size_t length) {
        package.bytes.append(data, length);
        // The length is that of this piece alone; the page has to add the pieces up to compare
        // them with contentLength.
        message({{"event", "Progress"}, {"data", {{"chunkLength", length}}}});
        return true;
      });
  if (!result || result->status != 200) {
    return std::unexpected("the update could not be downloaded");
  }
  // Reports the end of the transfer, not success: the signature check follows and can still refuse
  // the package.
  message({{"event", "Finished"}});
  if (auto verified = verify_minisign(config.public_key, *signature, package.bytes); !verified) {
    return std::unexpected(verified.error());
  }
  return package;
}

std::expected<void, std::string> install_update(const VerifiedPackage& package,
                                                const std::filesystem::path& target) {
  // Staged beside the target, so the rename stays within one directory and swaps the file in one
  // step. Linux refuses to write into a program file that is running, but lets its name be
  // replaced.
  std::filesystem::path staged = target;
  staged += ".update";
  {
    std::ofstream out(staged, std::ios::binary | std::ios::trunc);
    out.write(package.bytes.data(), static_cast<std::streamsize>(package.bytes.size()));
    // Buffered bytes may fail only when they reach the disk, so the stream is flushed before its
    // state is trusted; the target is still untouched here.
    if (!out.flush()) {
      return std::unexpected("the update could not be written");
    }
  }
  std::error_code ec;
  // A newly created file is not executable, and the mode must be right before the file takes the
  // program's name.
  std::filesystem::permissions(staged, std::filesystem::perms(0755), ec);
  if (!ec) {
    std::filesystem::rename(staged, target, ec);
  }
  if (ec) {
    std::filesystem::remove(staged, ec);
    return std::unexpected("the update could not be installed");
  }
  return {};
}

}  // namespace mirevast::shell
