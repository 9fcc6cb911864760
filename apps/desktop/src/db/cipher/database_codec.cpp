#include "db/cipher/database_codec.hpp"

#include <openssl/rand.h>

#include "logging.hpp"

namespace mirevast::db::cipher {
namespace {

constexpr std::string_view kLogTarget = "db::cipher";

}  // namespace

void DatabaseCodec::set_key(std::optional<Key> key) {
  key_ = std::move(key);
  codec_.reset();
}

std::expected<PageCodec*, int> DatabaseCodec::codec_for_file() {
  if (codec_)
    return codec_.get();
  Salt salt{};
  const int rc = file_->pMethods->xRead(file_, salt.data(), kSaltSize, 0);
  if (rc == SQLITE_IOERR_SHORT_READ) {
    if (RAND_bytes(salt.data(), kSaltSize) != 1)
      return std::unexpected(SQLITE_IOERR);
  } else if (rc != SQLITE_OK) {
    return std::unexpected(rc);
  }
  return codec_for_salt(salt);
}

std::expected<PageCodec*, int> DatabaseCodec::codec_for_salt(const Salt& salt) {
  if (codec_ && codec_->salt() == salt)
    return codec_.get();
  codec_.reset();
  if (!key_)
    return std::unexpected(SQLITE_MISUSE);
  auto made = PageCodec::create(*key_, salt);
  if (!made) {
    logging::error(kLogTarget, "page codec unavailable", {{"error", made.error()}});
    return std::unexpected(SQLITE_IOERR);
  }
  codec_ = std::move(*made);
  return codec_.get();
}

}  // namespace mirevast::db::cipher
