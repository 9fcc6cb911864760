#include "db/cipher/key.hpp"

#include <openssl/crypto.h>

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

// x'<64 hex digits>' decoded, or nothing when the text has another form.
std::optional<std::vector<std::uint8_t>> decode_raw_key(std::string_view text) {
  constexpr std::size_t kLength = 2 + 2 * kKeySize + 1;
  if (text.size() != kLength || (text[0] != 'x' && text[0] != 'X') || text[1] != '\'' ||
      text.back() != '\'') {
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(kKeySize);
  for (std::size_t i = 0; i < kKeySize; ++i) {
    const int high = hex_value(text[2 + 2 * i]);
    const int low = hex_value(text[3 + 2 * i]);
    if (high < 0 || low < 0) {
      OPENSSL_cleanse(bytes.data(), bytes.size());
      return std::nullopt;
    }
    bytes[i] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return bytes;
}

}  // namespace

std::optional<Key> Key::parse(std::string_view text) {
  if (text.empty())
    return std::nullopt;
  if (auto raw = decode_raw_key(text))
    return Key(Kind::raw, std::move(*raw));
  return Key(Kind::passphrase, std::vector<std::uint8_t>(text.begin(), text.end()));
}

Key::Key(const Key& other) : kind_(other.kind_), bytes_(other.bytes_) {}

Key& Key::operator=(const Key& other) {
  if (this != &other) {
    wipe();
    kind_ = other.kind_;
    bytes_ = other.bytes_;
  }
  return *this;
}

Key::Key(Key&& other) noexcept : kind_(other.kind_), bytes_(std::move(other.bytes_)) {}

Key& Key::operator=(Key&& other) noexcept {
  if (this != &other) {
    wipe();
    kind_ = other.kind_;
    bytes_ = std::move(other.bytes_);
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
