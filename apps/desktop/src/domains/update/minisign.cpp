/*
 * Verifies a minisign signature over a package held in memory, using libsodium. Key and signature
 * arrive as text, are split into lines and have their base64 records decoded; sizes and algorithm
 * letters are tested before any offset into a record is used. Then the key ids are compared, the
 * package signature is verified, and last the second signature, which covers the first one
 * together with the trusted comment. The first step that fails ends the check with an error of
 * kind signature.
 */
#include "domains/update/minisign.hpp"

#include <array>
#include <optional>
#include <vector>

#include <sodium.h>

#include "base/base64.hpp"

namespace mirevast::update {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Both records start with two algorithm letters and this key id; the key or the signature follows.
// A public key record is thus 2 + 8 + 32 = 42 bytes, a signature record 2 + 8 + 64 = 74.
constexpr std::size_t kKeyIdSize = 8;
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

// The views point into `text`, which has to outlive them. "a\r\nb\n" gives "a" and "b": a final
// newline adds no empty line.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  return lines;
}

struct PublicKey {
  Bytes key_id;
  Bytes key;
};

std::optional<PublicKey> read_public_key(std::string_view encoded) {
  auto file = base::base64_decode(encoded);
  if (!file) {
    return std::nullopt;
  }
  auto lines =
      lines_of(std::string_view(reinterpret_cast<const char*>(file->data()), file->size()));
  // The first line is a comment and is skipped unread; the key record is on the second.
  auto record = lines.size() >= 2 ? base::base64_decode(lines[1]) : std::nullopt;
  if (!record || record->size() != 2 + kKeyIdSize + crypto_sign_PUBLICKEYBYTES ||
      (*record)[0] != 'E' || (*record)[1] != 'd') {
    return std::nullopt;
  }
  return PublicKey{Bytes(record->begin() + 2, record->begin() + 2 + kKeyIdSize),
                   Bytes(record->begin() + 2 + kKeyIdSize, record->end())};
}

bool signature_holds(const unsigned char* signature, const Bytes& message, const Bytes& key) {
  return crypto_sign_verify_detached(signature, message.data(), message.size(), key.data()) == 0;
}

// The letter 'd' means the package itself was signed; otherwise it is the 64-byte BLAKE2b hash,
// and the caller lets only 'D' through besides.
Bytes signed_message(char algorithm, std::string_view package) {
  if (algorithm == 'd') {
    return Bytes(package.begin(), package.end());
  }
  Bytes hash(crypto_generichash_BYTES_MAX);
  crypto_generichash(hash.data(), hash.size(),
                     reinterpret_cast<const unsigned char*>(package.data()), package.size(),
                     nullptr, 0);
  return hash;
}

}  // namespace

std::expected<void, UpdateError> verify_minisign(std::string_view public_key,
                                                 std::string_view signature,
                                                 std::string_view package) {
  // A repeated call returns 1, not an error, so only a negative result counts as failure.
  if (sodium_init() < 0) {
    return std::unexpected(
        UpdateError{UpdateError::Kind::signature, "the signature library did not start"});
  }
  auto key = read_public_key(public_key);
  if (!key) {
    return std::unexpected(UpdateError{UpdateError::Kind::signature,
                                       "the configured update key is not a minisign public key"});
  }
  auto lines = lines_of(signature);
  if (lines.size() < 4 || !lines[2].starts_with(kTrustedPrefix)) {
    return std::unexpected(UpdateError{UpdateError::Kind::signature,
                                       "the update signature is not a minisign signature"});
  }
  auto record = base::base64_decode(lines[1]);
  auto global = base::base64_decode(lines[3]);
  if (!record || record->size() != 2 + kKeyIdSize + crypto_sign_BYTES || (*record)[0] != 'E' ||
      ((*record)[1] != 'd' && (*record)[1] != 'D') || !global ||
      global->size() != crypto_sign_BYTES) {
    return std::unexpected(UpdateError{UpdateError::Kind::signature,
                                       "the update signature is not a minisign signature"});
  }
  if (!std::equal(key->key_id.begin(), key->key_id.end(), record->begin() + 2)) {
    return std::unexpected(
        UpdateError{UpdateError::Kind::signature, "the update was signed with another key"});
  }
  const unsigned char* package_signature = record->data() + 2 + kKeyIdSize;
  if (!signature_holds(package_signature, signed_message(static_cast<char>((*record)[1]), package),
                       key->key)) {
    return std::unexpected(UpdateError{UpdateError::Kind::signature,
                                       "the update signature does not match the package"});
  }
  // The second signature is over the 64 raw signature bytes followed by the comment text without
  // its prefix. This ties the comment to this package signature: one copied from another signature
  // file fails here.
  Bytes comment(package_signature, package_signature + crypto_sign_BYTES);
  std::string_view trusted = lines[2].substr(kTrustedPrefix.size());
  comment.insert(comment.end(), trusted.begin(), trusted.end());
  if (!signature_holds(global->data(), comment, key->key)) {
    return std::unexpected(UpdateError{
        UpdateError::Kind::signature, "the trusted comment of the update signature does not hold"});
  }
  return {};
}

}  // namespace mirevast::update
