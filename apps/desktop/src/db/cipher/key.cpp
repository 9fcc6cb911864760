/*
 * Turns key text into a Key and wipes the bytes a Key holds before they are replaced or freed.
 * Key::parse tries the 64-digit literal, then the 96-digit one, and takes everything else as a
 * passphrase, so a literal with a wrong length or a bad digit is a passphrase and not an error.
 */
#include "db/cipher/key.hpp"

#include <openssl/crypto.h>

#include <algorithm>

#include "db/cipher/format.hpp"

namespace mirevast::db::cipher {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// The bytes of x'<hex digits>', or nothing when the text has another form or another length.
std::optional<std::vector<std::uint8_t>> decode_hex_literal(std::string_view text,
                                                            std::size_t size) {
  // 32 bytes need 67 characters, 48 bytes need 99. The length is tested first, which makes the
  // indexing after it valid.
  if (text.size() != 2 + 2 * size + 1 || (text[0] != 'x' && text[0] != 'X') || text[1] != '\'' ||
      text.back() != '\'') {
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) {
    const int high = hex_value(text[2 + 2 * i]);
    const int low = hex_value(text[3 + 2 * i]);
    if (high < 0 || low < 0) {
      // The digits before the bad one are already decoded, and a vector frees its memory without
      // clearing it.
      OPENSSL_cleanse(bytes.data(), bytes.size());
      return std::nullopt;
    }
    bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return bytes;
}

// The key bytes come first, the salt (no secret: it lies open at the start of the file) last.
Salt split_off_salt(std::vector<std::uint8_t>& bytes) {
  Salt salt{};
  std::copy(bytes.end() - kSaltSize, bytes.end(), salt.begin());
  // Shrinking a vector does not reallocate, so the key bytes are not left behind in a second
  // buffer.
  bytes.resize(kKeySize);
  return salt;
}

}  // namespace

std::optional<Key> Key::parse(std::string_view text) {
  if (text.empty())
    return std::nullopt;
  if (auto raw = decode_hex_literal(text, kKeySize))
    return Key(Kind::raw, std::move(*raw));
  if (auto raw = decode_hex_literal(text, kKeySize + kSaltSize)) {
    const Salt salt = split_off_salt(*raw);
    return Key(Kind::raw, std::move(*raw), salt);
  }
  return Key(Kind::passphrase, std::vector<std::uint8_t>(text.begin(), text.end()));
}

Key::Key(const Key& other) : kind_(other.kind_), bytes_(other.bytes_), salt_(other.salt_) {}

Key& Key::operator=(const Key& other) {
  if (this != &other) {
    // Wiping comes first because the assignment may free the old buffer or overwrite only part of
    // it.
    wipe();
    kind_ = other.kind_;
    bytes_ = other.bytes_;
    salt_ = other.salt_;
  }
  return *this;
}

// The moved-from vector is empty, so the other Key has nothing left to wipe.
Key::Key(Key&& other) noexcept
    : kind_(other.kind_), bytes_(std::move(other.bytes_)), salt_(other.salt_) {}

Key& Key::operator=(Key&& other) noexcept {
  if (this != &other) {
    wipe();
    kind_ = other.kind_;
    bytes_ = std::move(other.bytes_);
    salt_ = other.salt_;
  }
  return *this;
}

Key::~Key() {
  wipe();
}

void Key::wipe() {
  if (!bytes_.empty())
    OPENSSL_cleanse(bytes_.data(), bytes_.size());
  bytes_.clear();
}

}  // namespace mirevast::db::cipher
