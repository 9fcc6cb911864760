/*
 * Encrypts and decrypts temporary file data at the position where it lies, on its way to or from
 * another sqlite3_file. Reads fetch first and decrypt in place; writes encrypt into a scratch
 * buffer and then store. Both go through apply(), which resets the shared cipher context to the
 * requested offset, so calls may come in any order of offsets.
 */
#include "db/cipher/temp_file_cipher.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <cstring>

namespace mirevast::db::cipher {
namespace {

constexpr std::size_t kBlock = 16;

// The nonce plus the block index, as one 128-bit big-endian counter.
std::array<std::uint8_t, kBlock> counter_block(const std::array<std::uint8_t, kBlock>& nonce,
                                               std::uint64_t block) {
  std::array<std::uint8_t, kBlock> counter = nonce;
  unsigned carry = 0;
  // Adds from the last byte upwards: a nonce ending in ff plus block 1 gives 0x100, so that byte
  // becomes 00 and 1 carries into the next.
  for (int i = kBlock - 1; i >= 0; --i) {
    const unsigned sum = counter[i] + static_cast<unsigned>(block & 0xff) + carry;
    counter[i] = static_cast<std::uint8_t>(sum);
    carry = sum >> 8;
    block >>= 8;
  }
  return counter;
}

}  // namespace

std::unique_ptr<TempFileCipher> TempFileCipher::create() {
  std::unique_ptr<TempFileCipher> cipher(new TempFileCipher());
  cipher->ctx_ = EVP_CIPHER_CTX_new();
  // On failure the destructor frees the context, which may still be null here.
  if (!cipher->ctx_ || RAND_bytes(cipher->key_.data(), cipher->key_.size()) != 1 ||
      RAND_bytes(cipher->nonce_.data(), cipher->nonce_.size()) != 1 ||
      EVP_EncryptInit_ex(cipher->ctx_, EVP_aes_256_ctr(), nullptr, cipher->key_.data(),
                         cipher->nonce_.data()) != 1) {
    return nullptr;
  }
  return cipher;
}

TempFileCipher::~TempFileCipher() {
  EVP_CIPHER_CTX_free(ctx_);
  OPENSSL_cleanse(key_.data(), key_.size());
}

bool TempFileCipher::apply(const std::uint8_t* in, std::uint8_t* out, std::size_t size,
                           sqlite3_int64 offset) {
  const auto position = static_cast<std::uint64_t>(offset);
  // Offset 4100 is block 256 with remainder 4, so four key stream bytes are dropped before the
  // data.
  const auto counter = counter_block(nonce_, position / kBlock);
  std::uint8_t skip[kBlock] = {};
  int written = 0;
  // The stream restarts at the block holding `offset`; the bytes before it are discarded.
  return EVP_EncryptInit_ex(ctx_, nullptr, nullptr, nullptr, counter.data()) == 1 &&
         EVP_EncryptUpdate(ctx_, skip, &written, skip, static_cast<int>(position % kBlock)) == 1 &&
         EVP_EncryptUpdate(ctx_, out, &written, in, static_cast<int>(size)) == 1;
}

int TempFileCipher::read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
  const int rc = file->pMethods->xRead(file, buffer, amount, offset);
  if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
    return rc;
  sqlite3_int64 present = amount;
  if (rc == SQLITE_IOERR_SHORT_READ) {
    // Only the bytes on disk are ciphertext; the zeros past the end must stay zeros.
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
      return SQLITE_IOERR_READ;
    // With 100 bytes on disk, a read of 64 at offset 64 decrypts 36; an offset past the end gives
    // 0.
    present = std::clamp<sqlite3_int64>(size - offset, 0, amount);
  }
  const auto bytes = static_cast<std::uint8_t*>(buffer);
  if (!apply(bytes, bytes, static_cast<std::size_t>(present), offset))
    return SQLITE_IOERR_READ;
  return rc;
}

int TempFileCipher::write(sqlite3_file* file, const void* buffer, int amount,
                          sqlite3_int64 offset) {
  // The caller's buffer is const and must keep its plaintext, so the ciphertext needs its own
  // space. It grows to the largest write and is reused.
  if (scratch_.size() < static_cast<std::size_t>(amount))
    scratch_.resize(amount);
  if (!apply(static_cast<const std::uint8_t*>(buffer), scratch_.data(),
             static_cast<std::size_t>(amount), offset)) {
    return SQLITE_IOERR_WRITE;
  }
  return file->pMethods->xWrite(file, scratch_.data(), amount, offset);
}

}  // namespace mirevast::db::cipher
