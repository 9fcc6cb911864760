/*
 * Owns a secret's bytes and clears them with OPENSSL_cleanse, which is not optimised away as a
 * plain memset before a release may be. Destruction and move assignment both go through wipe.
 */
#include "platform/secret_text.hpp"

#include <openssl/crypto.h>

#include <cstring>

namespace mirevast::platform {

SecretText::SecretText(std::string_view text)
    : bytes_(std::make_unique<char[]>(text.size() + 1)), size_(text.size()) {
  std::memcpy(bytes_.get(), text.data(), text.size());
}

SecretText::~SecretText() {
  wipe();
}

SecretText::SecretText(SecretText&& other) noexcept
    : bytes_(std::move(other.bytes_)), size_(other.size_) {
  // Moving nulls the pointer but not the size; kept, it would make view() span the old length over
  // an empty literal.
  other.size_ = 0;
}

SecretText& SecretText::operator=(SecretText&& other) noexcept {
  if (this != &other) {
    wipe();
    bytes_ = std::move(other.bytes_);
    size_ = other.size_;
    other.size_ = 0;
  }
  return *this;
}

SecretText SecretText::take(std::string& source) {
  SecretText secret(source);
  wipe_string(source);
  return secret;
}

void SecretText::wipe() {
  if (bytes_) {
    OPENSSL_cleanse(bytes_.get(), size_);
    bytes_.reset();
  }
  size_ = 0;
}

void wipe_string(std::string& text) {
  OPENSSL_cleanse(text.data(), text.size());
  text.clear();
}

}  // namespace mirevast::platform
