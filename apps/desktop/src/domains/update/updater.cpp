/*
 * Carries an update through three calls: check_for_update turns the feed's answer into an offer,
 * download_update fetches that offer's package into memory and verifies its signature, and
 * install_update writes the bytes beside the target and renames them over it. The configuration
 * supplies the feed address, the public key and the running version. Feed and package requests go
 * through the same HTTP client, each with its own size limit.
 */
#include "domains/update/updater.hpp"

#include <fstream>

#include <charconv>

#include "base/base64.hpp"
#include "base/json_parse.hpp"
#include "base/try.hpp"
#include "domains/update/download_messages.hpp"
#include "domains/update/minisign.hpp"
#include "net/http_client.hpp"
#include "runtime/build_info.hpp"

namespace mirevast::update {

namespace {

// Has to contain kVersionPlaceholder: feed_path hands the result of find straight to replace,
// which throws when nothing was found.
constexpr std::string_view kFeedPath = "/updates/windows-x86_64/{{current_version}}";
constexpr std::string_view kVersionPlaceholder = "{{current_version}}";

// The feed's address and the package's may redirect, but only within their own host.
net::HttpRequest get_request(std::string url, std::uint64_t body_limit) {
  net::HttpRequest request;
  request.url = std::move(url);
  request.follow_redirects = true;
  request.body_limit = body_limit;
  return request;
}

// Text that is not JSON becomes a null value, so the one shape test below covers it too. Version
// and url are required strings; a missing signature still makes an offer, with an empty text that
// download_update refuses.
std::expected<UpdateOffer, UpdateError> read_offer(const std::string& body) {
  auto parsed = base::parse_json(body);
  Json answer = parsed ? std::move(*parsed) : Json();
  if (!answer.is_object() || !answer.contains("version") || !answer["version"].is_string() ||
      !answer.contains("url") || !answer["url"].is_string()) {
    return std::unexpected(
        UpdateError{UpdateError::Kind::feed, "the update feed answered no update description"});
  }
  UpdateOffer offer{answer["version"].get<std::string>(), answer["url"].get<std::string>(), "",
                    answer.value("notes", Json()), answer.value("pub_date", Json())};
  if (answer.contains("signature") && answer["signature"].is_string()) {
    offer.signature = answer["signature"].get<std::string>();
  }
  return offer;
}

// The feed carries the minisign signature file as Base64.
std::optional<std::string> decoded_signature(const std::string& encoded) {
  // Removes only the outer Base64 layer; verify_minisign decodes the records inside. An empty text
  // is refused whatever the decoder makes of it.
  auto bytes = base::base64_decode(encoded);
  if (encoded.empty() || !bytes) {
    return std::nullopt;
  }
  return std::string(bytes->begin(), bytes->end());
}

// A missing header, or one that does not start with a number fitting 64 bits, gives no length; the
// download goes on without it.
std::optional<std::uint64_t> content_length(const net::HttpStream& response) {
  auto text = response.header("Content-Length");
  std::uint64_t length = 0;
  if (!text ||
      std::from_chars(text->data(), text->data() + text->size(), length).ec != std::errc()) {
    return std::nullopt;
  }
  return length;
}

}  // namespace

UpdaterConfig configured_updater() {
  return {build_info::kApiBaseUrl, build_info::kUpdatePublicKey, build_info::kVersion};
}

// Version "1.4.2" gives "/updates/windows-x86_64/1.4.2".
std::string feed_path(std::string_view current_version) {
  std::string path(kFeedPath);
  return path.replace(path.find(kVersionPlaceholder), kVersionPlaceholder.size(), current_version);
}

std::expected<std::optional<UpdateOffer>, UpdateError> check_for_update(
    const UpdaterConfig& config) {
  std::string base = config.base_url;
  if (!base.starts_with("http://") && !base.starts_with("https://")) {
    return std::unexpected(
        UpdateError{UpdateError::Kind::not_configured, "updates are not configured in this build"});
  }
  while (base.ends_with('/')) {
    base.pop_back();
  }
  auto result = net::general_http_client().send(
      get_request(base + feed_path(config.current_version), net::kUpdateFeedLimit));
  if (!result) {
    return std::unexpected(
        UpdateError{UpdateError::Kind::feed, "the update feed could not be reached"});
  }
  // "No newer version" is a success without an offer and has to be told apart before the test for
  // 200, which would report it as an error.
  if (result->status == 204) {
    return std::nullopt;
  }
  if (result->status != 200) {
    return std::unexpected(
        UpdateError{UpdateError::Kind::feed,
                    "the update feed answered status " + std::to_string(result->status)});
  }
  MIREVAST_TRY(auto offer, read_offer(result->body));
  return std::optional<UpdateOffer>(std::move(offer));
}

std::expected<VerifiedPackage, UpdateError> download_update(
    const UpdaterConfig& config, const UpdateOffer& offer,
    const std::function<void(const Json&)>& message) {
  // Signature and key are looked at before any request, so a package that could not be checked is
  // not fetched at all.
  auto signature = decoded_signature(offer.signature);
  if (!signature || config.public_key.empty()) {
    return std::unexpected(UpdateError{UpdateError::Kind::download,
                                       "the update carries no signature that could be checked"});
  }
  if (!offer.url.starts_with("http://") && !offer.url.starts_with("https://")) {
    return std::unexpected(UpdateError{UpdateError::Kind::download,
                                       "the update's download address is not http or https"});
  }
  auto response = net::general_http_client().open(get_request(offer.url, net::kUpdatePackageLimit));
  if (!response || response->status() != 200) {
    return std::unexpected(
        UpdateError{UpdateError::Kind::download, "the update could not be downloaded"});
  }
  message(download_started_message(content_length(*response)));
  VerifiedPackage package;
  while (true) {
    // The result has two layers: the outer one fails when reading breaks off, the inner one is
    // empty at the end of the body. A failure midway drops the bytes collected so far, and no
    // "Finished" is sent.
    auto chunk = response->next_chunk();
    if (!chunk) {
      return std::unexpected(
          UpdateError{UpdateError::Kind::download, "the update could not be downloaded"});
    }
    if (!*chunk) {
      break;
    }
    package.bytes.append(**chunk);
    message(download_progress_message((*chunk)->size()));
  }
  // "Finished" says only that the bytes have arrived; the signature check comes after it and can
  // still fail the call.
  message(download_finished_message());
  MIREVAST_TRY(verify_minisign(config.public_key, *signature, package.bytes));
  return package;
}

std::expected<void, UpdateError> install_update(const VerifiedPackage& package,
                                                const std::filesystem::path& target) {
  // A target "app" is staged as "app.update" in the same directory, so the rename stays within one
  // directory and the target is not seen half written.
  std::filesystem::path staged = target;
  staged += ".update";
  {
    // Truncating discards what an earlier attempt left behind. A failed open or write also shows
    // up in the flush below, and the enclosing block closes the stream before the rename.
    std::ofstream out(staged, std::ios::binary | std::ios::trunc);
    out.write(package.bytes.data(), static_cast<std::streamsize>(package.bytes.size()));
    if (!out.flush()) {
      return std::unexpected(
          UpdateError{UpdateError::Kind::install, "the update could not be written"});
    }
  }
  std::error_code ec;
  // The mode is set before the rename, so the target is already executable when it appears under
  // its name.
  std::filesystem::permissions(staged, std::filesystem::perms(0755), ec);
  if (!ec) {
    std::filesystem::rename(staged, target, ec);
  }
  if (ec) {
    // This overwrites `ec`, but the outcome is already decided; a staged file that cannot be
    // removed does not change the error returned.
    std::filesystem::remove(staged, ec);
    return std::unexpected(
        UpdateError{UpdateError::Kind::install, "the update could not be installed"});
  }
  return {};
}

}  // namespace mirevast::update
