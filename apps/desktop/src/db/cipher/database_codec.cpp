/*
 * Derives the page codec on first use from the key and the file's salt, and keeps it for later
 * calls. codec_for_file finds the salt, unless a codec is already held, and passes it to
 * codec_for_salt, which builds the codec. Failures come back as SQLite result codes.
 */
#include "db/cipher/database_codec.hpp"

#include <openssl/rand.h>

#include <cstring>

#include "logging/logging.hpp"

namespace mirevast::db::cipher {
namespace {

constexpr std::string_view kLogTarget = "mirevast::db::cipher";

}  // namespace

void DatabaseCodec::set_key(std::optional<Key> key) {
  key_ = std::move(key);
  codec_.reset();
  // The kept page was authenticated under the old key; recall_page1 would otherwise go on serving
  // it under the new one.
  page1_known_ = false;
}

bool DatabaseCodec::recall_page1(const std::uint8_t* raw, std::uint8_t* plain) const {
  // The whole page is compared, so a match is the very page authenticated before.
  if (!page1_known_ || std::memcmp(raw, page1_raw_.data(), kPageSize) != 0)
    return false;
  // decrypt_page1 passes one buffer as both raw and plain, so the comparison must come before this
  // copy.
  std::memcpy(plain, page1_plain_.data(), kPageSize);
  return true;
}

void DatabaseCodec::remember_page1(const std::uint8_t* raw, const std::uint8_t* plain) {
  std::memcpy(page1_raw_.data(), raw, kPageSize);
  std::memcpy(page1_plain_.data(), plain, kPageSize);
  page1_known_ = true;
}

std::expected<PageCodec*, int> DatabaseCodec::codec_for_file() {
  if (codec_)
    return codec_.get();
  Salt salt{};
  const int rc = file_->pMethods->xRead(file_, salt.data(), kSaltSize, 0);
  if (rc == SQLITE_IOERR_SHORT_READ) {
    if (key_ && key_->salt())
      salt = *key_->salt();
    else if (RAND_bytes(salt.data(), kSaltSize) != 1)
      return std::unexpected(SQLITE_IOERR);
  } else if (rc != SQLITE_OK) {
    return std::unexpected(rc);
  }
  return codec_for_salt(salt);
}

std::expected<PageCodec*, int> DatabaseCodec::codec_for_salt(const Salt& salt) {
  if (codec_ && codec_->salt() == salt)
    return codec_.get();
  // Dropped before the checks, so that a failure below leaves no codec of the old salt for
  // codec_for_file to return.
  codec_.reset();
  if (!key_)
    return std::unexpected(SQLITE_MISUSE);
  // A key given with its salt opens only the file made with that salt.
  if (key_->salt() && *key_->salt() != salt) {
    logging::warn(kLogTarget, "the key's salt does not match the file's");
    return std::unexpected(SQLITE_NOTADB);
  }
  auto made = PageCodec::create(*key_, salt);
  if (!made) {
    logging::error(kLogTarget, "page codec unavailable", {{"error", made.error()}});
    return std::unexpected(SQLITE_IOERR);
  }
  codec_ = std::move(*made);
  return codec_.get();
}

}  // namespace mirevast::db::cipher
