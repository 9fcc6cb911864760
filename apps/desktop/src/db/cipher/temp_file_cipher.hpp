#pragma once
// Temporary files (sort runs, statement journals, temporary databases) never reach the disk in
// the clear: each is encrypted with AES-256-CTR under a random key of its own, kept only in
// memory. The files die with the connection, so no other process ever needs to read them, and
// a counter derived from the file offset lets reads and writes land at any position.

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace mirevast::db::cipher {

class TempFileCipher {
 public:
  // Null when the random source or OpenSSL fails.
  static std::unique_ptr<TempFileCipher> create();
  ~TempFileCipher();
  TempFileCipher(const TempFileCipher&) = delete;
  TempFileCipher& operator=(const TempFileCipher&) = delete;

  int read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset);
  int write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset);

 private:
  TempFileCipher() = default;
  // XORs the key stream for [offset, offset + size) over `in` into `out`.
  bool apply(const std::uint8_t* in, std::uint8_t* out, std::size_t size, sqlite3_int64 offset);

  std::array<std::uint8_t, 32> key_{};
  std::array<std::uint8_t, 16> nonce_{};
  EVP_CIPHER_CTX* ctx_ = nullptr;
  std::vector<std::uint8_t> scratch_;
};

}  // namespace mirevast::db::cipher
