/*
 * Encrypts and authenticates single pages with OpenSSL contexts that are set up once.
 * PageCodec::create derives both keys for one salt and loads them into the contexts. Encryption
 * writes ciphertext and IV first and then the HMAC over them; decryption checks the HMAC before it
 * touches the ciphertext. Each page operation changes the state of the shared contexts, so calls
 * on one codec must not overlap.
 */
#include "db/cipher/page_codec.hpp"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <cstring>

namespace mirevast::db::cipher {
namespace {

// Page 1 keeps its first 16 bytes out of the cipher: they hold the salt on disk.
std::size_t content_offset(std::uint32_t pgno) {
  return pgno == 1 ? kSaltSize : 0;
}

EVP_MAC* hmac_algorithm() {
  // Fetched once for the process; a failed fetch stays null, which PageCodec::create reports as an
  // error.
  static EVP_MAC* const mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
  return mac;
}

bool pbkdf2_sha512(std::span<const std::uint8_t> secret, std::span<const std::uint8_t> salt,
                   int iterations, std::uint8_t* out) {
  return PKCS5_PBKDF2_HMAC(reinterpret_cast<const char*>(secret.data()),
                           static_cast<int>(secret.size()), salt.data(),
                           static_cast<int>(salt.size()), iterations, EVP_sha512(),
                           static_cast<int>(kKeySize), out) == 1;
}

bool derive_keys(const Key& key, const Salt& salt, std::uint8_t* cipher_key,
                 std::uint8_t* hmac_key) {
  // A raw key is used unchanged; the copy relies on Key::parse having made it exactly kKeySize
  // long.
  if (key.kind() == Key::Kind::raw) {
    std::memcpy(cipher_key, key.bytes().data(), kKeySize);
  } else if (!pbkdf2_sha512(key.bytes(), salt, kPassphraseIterations, cipher_key)) {
    return false;
  }
  // The masked salt keeps this derivation apart from the one that made the cipher key.
  Salt hmac_salt = salt;
  for (auto& byte : hmac_salt)
    byte ^= kHmacSaltMask;
  // The input is the cipher key, not the passphrase, so this step is the same for both kinds of
  // key.
  return pbkdf2_sha512({cipher_key, kKeySize}, hmac_salt, kHmacKeyIterations, hmac_key);
}

bool init_cipher(EVP_CIPHER_CTX* ctx, const std::uint8_t* key, int encrypt) {
  // The input is whole 16-byte blocks, 4016 bytes or 4000 on page 1. Padding would add a block and
  // run into the IV.
  return EVP_CipherInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key, nullptr, encrypt) == 1 &&
         EVP_CIPHER_CTX_set_padding(ctx, 0) == 1;
}

bool init_mac(EVP_MAC_CTX* ctx, const std::uint8_t* key) {
  char digest[] = "SHA512";
  const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                               OSSL_PARAM_construct_end()};
  return EVP_MAC_init(ctx, key, kKeySize, params) == 1;
}

// One pass of the kept cipher context with a new IV; the key schedule stays.
bool run_cipher(EVP_CIPHER_CTX* ctx, const std::uint8_t* iv, const std::uint8_t* in,
                std::size_t size, std::uint8_t* out) {
  int written = 0;
  int tail = 0;
  // The -1 keeps the direction set by init_cipher, so one function serves both contexts.
  return EVP_CipherInit_ex(ctx, nullptr, nullptr, nullptr, iv, -1) == 1 &&
         EVP_CipherUpdate(ctx, out, &written, in, static_cast<int>(size)) == 1 &&
         EVP_CipherFinal_ex(ctx, out + written, &tail) == 1 &&
         static_cast<std::size_t>(written + tail) == size;
}

}  // namespace

std::expected<std::unique_ptr<PageCodec>, std::string> PageCodec::create(const Key& key,
                                                                         const Salt& salt) {
  // The constructor is private, which rules out make_unique. Each early return below destroys the
  // codec, and the OpenSSL free functions accept the contexts that are still null.
  std::unique_ptr<PageCodec> codec(new PageCodec());
  codec->salt_ = salt;
  codec->encrypt_ctx_ = EVP_CIPHER_CTX_new();
  codec->decrypt_ctx_ = EVP_CIPHER_CTX_new();
  codec->mac_ctx_ = hmac_algorithm() ? EVP_MAC_CTX_new(hmac_algorithm()) : nullptr;
  if (!codec->encrypt_ctx_ || !codec->decrypt_ctx_ || !codec->mac_ctx_) {
    return std::unexpected("could not allocate cipher contexts");
  }
  if (!derive_keys(key, salt, codec->cipher_key_.data(), codec->hmac_key_.data())) {
    return std::unexpected("key derivation failed");
  }
  if (!init_cipher(codec->encrypt_ctx_, codec->cipher_key_.data(), 1) ||
      !init_cipher(codec->decrypt_ctx_, codec->cipher_key_.data(), 0) ||
      !init_mac(codec->mac_ctx_, codec->hmac_key_.data())) {
    return std::unexpected("could not initialise the page cipher");
  }
  return codec;
}

PageCodec::~PageCodec() {
  EVP_CIPHER_CTX_free(encrypt_ctx_);
  EVP_CIPHER_CTX_free(decrypt_ctx_);
  EVP_MAC_CTX_free(mac_ctx_);
  OPENSSL_cleanse(cipher_key_.data(), cipher_key_.size());
  OPENSSL_cleanse(hmac_key_.data(), hmac_key_.size());
}

bool PageCodec::page_hmac(std::uint32_t pgno, const std::uint8_t* from, std::size_t size,
                          std::uint8_t* out) {
  // Spelled out byte by byte, so the result does not depend on the host: page 258 gives 02 01 00
  // 00. With the number in the HMAC, a page copied to another position fails its check.
  const std::uint8_t pgno_le[4] = {
      static_cast<std::uint8_t>(pgno), static_cast<std::uint8_t>(pgno >> 8),
      static_cast<std::uint8_t>(pgno >> 16), static_cast<std::uint8_t>(pgno >> 24)};
  std::size_t length = 0;
  // A null key restarts the context with the key it already holds.
  return EVP_MAC_init(mac_ctx_, nullptr, 0, nullptr) == 1 &&
         EVP_MAC_update(mac_ctx_, from, size) == 1 &&
         EVP_MAC_update(mac_ctx_, pgno_le, sizeof pgno_le) == 1 &&
         EVP_MAC_final(mac_ctx_, out, &length, kHmacSize) == 1 && length == kHmacSize;
}

bool PageCodec::encrypt(std::uint32_t pgno, const std::uint8_t* plain, std::uint8_t* out) {
  std::uint8_t iv[kIvSize];
  if (RAND_bytes(iv, sizeof iv) != 1)
    return false;
  return encrypt_with_iv(pgno, plain, iv, out);
}

bool PageCodec::encrypt_with_iv(std::uint32_t pgno, const std::uint8_t* plain,
                                const std::uint8_t* iv, std::uint8_t* out) {
  const std::size_t offset = content_offset(pgno);
  // The first 16 plain bytes are not stored; decrypt puts the fixed header back in their place.
  if (pgno == 1)
    std::memcpy(out, salt_.data(), kSaltSize);
  std::memcpy(out + kUsableSize, iv, kIvSize);
  // The cipher must run first, since the HMAC reads its output. It covers 4032 bytes, or 4016 on
  // page 1 where the salt is left out, and lands at offset 4032.
  return run_cipher(encrypt_ctx_, iv, plain + offset, kUsableSize - offset, out + offset) &&
         page_hmac(pgno, out + offset, kUsableSize + kIvSize - offset, out + kUsableSize + kIvSize);
}

bool PageCodec::decrypt(std::uint32_t pgno, std::uint8_t* page) {
  const std::size_t offset = content_offset(pgno);
  std::uint8_t expected[kHmacSize];
  // The order of the && chain matters: the page is decrypted in place only after its HMAC matches.
  // CRYPTO_memcmp takes the same time wherever the bytes differ.
  const bool authentic = page_hmac(pgno, page + offset, kUsableSize + kIvSize - offset, expected) &&
                         CRYPTO_memcmp(expected, page + kUsableSize + kIvSize, kHmacSize) == 0 &&
                         run_cipher(decrypt_ctx_, page + kUsableSize, page + offset,
                                    kUsableSize - offset, page + offset);
  if (!authentic) {
    // This also clears what a cipher failure midway would leave in the page.
    std::memset(page, 0, kPageSize);
    return false;
  }
  if (pgno == 1)
    std::memcpy(page, kPlainHeader.data(), kSaltSize);
  return true;
}

}  // namespace mirevast::db::cipher
