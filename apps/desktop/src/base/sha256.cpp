/*
 * Runs bytes through an OpenSSL digest context and spells out the result; texts and files both go
 * through Sha256, so the same bytes give the same digits however they were cut into pieces.
 */
#include "base/sha256.hpp"

#include <openssl/evp.h>

#include <array>
#include <memory>

#include "base/read_file.hpp"
#include "base/try.hpp"

namespace mirevast::base {

namespace {

constexpr std::size_t kFilePiece = 1 << 20;

// High four bits first, so 0xA3 becomes "a3"; bytes of the array past `size` are not part of the
// digest.
std::string hex_of(const std::array<unsigned char, EVP_MAX_MD_SIZE>& digest, unsigned int size) {
  static constexpr std::string_view kDigits = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * size);
  for (unsigned int i = 0; i < size; ++i) {
    hex += kDigits[digest[i] >> 4];
    hex += kDigits[digest[i] & 0x0F];
  }
  return hex;
}

}  // namespace

Sha256::Sha256() : context_(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
  EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr);
}

void Sha256::add(std::string_view bytes) {
  EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size());
}

// Finalizing ends the context's run: no add and no second hex may follow.
std::string Sha256::hex() {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  EVP_DigestFinal_ex(context_.get(), digest.data(), &size);
  return hex_of(digest, size);
}

std::string sha256_hex(std::string_view bytes) {
  Sha256 digest;
  digest.add(bytes);
  return digest.hex();
}

std::expected<std::string, std::error_code> file_sha256_hex(const std::filesystem::path& file) {
  Sha256 digest;
  // A read error returns here, so a file read only in part yields no digest.
  MIREVAST_TRY(read_file_in_pieces(file, kFilePiece,
                                   [&digest](std::string_view piece) { digest.add(piece); }));
  return digest.hex();
}

}  // namespace mirevast::base
