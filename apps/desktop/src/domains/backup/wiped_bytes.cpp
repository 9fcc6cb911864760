/*
 * Overwrites bytes through OPENSSL_cleanse, which the compiler does not optimise away, before they
 * are cut off, replaced or cleared.
 */
#include "domains/backup/wiped_bytes.hpp"

#include <openssl/crypto.h>

namespace mirevast::backup {

WipedBytes& WipedBytes::operator=(WipedBytes&& other) noexcept {
  if (this != &other) {
    // Must precede the move, which would release the old buffer unwiped.
    wipe();
    bytes_ = std::move(other.bytes_);
  }
  return *this;
}

void WipedBytes::shrink_to(std::size_t size) {
  if (size < bytes_.size()) {
    OPENSSL_cleanse(bytes_.data() + size, bytes_.size() - size);
    bytes_.resize(size);
  }
}

void WipedBytes::wipe() {
  if (!bytes_.empty()) {
    OPENSSL_cleanse(bytes_.data(), bytes_.size());
  }
  bytes_.clear();
}

}  // namespace mirevast::backup
