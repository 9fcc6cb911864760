#pragma once
// Encryption of one database page in the file format of format.hpp.
//
//   page 1:  [salt 16][AES-256-CBC of plain bytes 16..4016][IV 16][HMAC-SHA512 64]
//   page n:  [AES-256-CBC of plain bytes 0..4016]          [IV 16][HMAC-SHA512 64]
//
// The HMAC covers the ciphertext, the IV and the page number (4 bytes, little-endian). The
// keys are derived once, when the codec is made for a file's salt; the OpenSSL contexts are
// kept so that a page costs no allocation.

#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>

#include "db/cipher/format.hpp"
#include "db/cipher/key.hpp"

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;
typedef struct evp_mac_ctx_st EVP_MAC_CTX;

namespace mirevast::db::cipher {

class PageCodec {
 public:
  // Derives the encryption key (a passphrase costs 256,000 PBKDF2 rounds) and the HMAC key.
  static std::expected<std::unique_ptr<PageCodec>, std::string> create(const Key& key,
                                                                       const Salt& salt);
  ~PageCodec();
  PageCodec(const PageCodec&) = delete;
  PageCodec& operator=(const PageCodec&) = delete;

  const Salt& salt() const { return salt_; }

  // Encrypts the plain page `pgno` (kPageSize bytes) into `out` with a fresh random IV.
  bool encrypt(std::uint32_t pgno, const std::uint8_t* plain, std::uint8_t* out);
  // The same with a given IV; encrypt() draws one and calls this.
  bool encrypt_with_iv(std::uint32_t pgno, const std::uint8_t* plain, const std::uint8_t* iv,
                       std::uint8_t* out);
  // Checks the page's HMAC and decrypts it in place. False when the page does not
  // authenticate (wrong key, changed byte); the page is then zeroed, never half-decrypted.
  bool decrypt(std::uint32_t pgno, std::uint8_t* page);

 private:
  PageCodec() = default;
  bool page_hmac(std::uint32_t pgno, const std::uint8_t* from, std::size_t size, std::uint8_t* out);

  Salt salt_{};
  std::array<std::uint8_t, kKeySize> cipher_key_{};
  std::array<std::uint8_t, kKeySize> hmac_key_{};
  EVP_CIPHER_CTX* encrypt_ctx_ = nullptr;
  EVP_CIPHER_CTX* decrypt_ctx_ = nullptr;
  EVP_MAC_CTX* mac_ctx_ = nullptr;
};

}  // namespace mirevast::db::cipher
