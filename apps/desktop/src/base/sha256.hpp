#pragma once
// SHA-256 of a text, as 64 lowercase hexadecimal digits: content hashes of originals, and cache
// keys that must not hold the secret they stand for. A file's is read in pieces, so that a
// large original is never held whole to check it.

#include <expected>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

struct evp_md_ctx_st;

namespace mirevast::base {

// The same fed piece by piece, for bytes read once for several ends.
class Sha256 {
 public:
  Sha256();
  void add(std::string_view bytes);
  // The digest of everything added; the value is used up by it.
  std::string hex();

 private:
  std::unique_ptr<evp_md_ctx_st, void (*)(evp_md_ctx_st*)> context_;
};

std::string sha256_hex(std::string_view bytes);
std::expected<std::string, std::error_code> file_sha256_hex(const std::filesystem::path& file);

}  // namespace mirevast::base
