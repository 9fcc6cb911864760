/*
 * Judges a file by its content first: a known signature at the start beats any declared type, and
 * a declaration counts only for text that no signature matched.
 */
#include "domains/documents/media_type.hpp"

#include <algorithm>
#include <array>

namespace mirevast::documents {

namespace {

struct Signature {
  std::string_view prefix;
  std::string_view media_type;
};

using namespace std::string_view_literals;

// First match wins. A spreadsheet in the zip container reads as zip.
constexpr std::array kSignatures = {
    Signature{"%PDF-"sv, "application/pdf"sv},   Signature{"\x89PNG\r\n\x1a\n"sv, "image/png"sv},
    Signature{"\xff\xd8\xff"sv, "image/jpeg"sv}, Signature{"PK\x03\x04"sv, "application/zip"sv},
    Signature{"GIF87a"sv, "image/gif"sv},        Signature{"GIF89a"sv, "image/gif"sv},
};

// Breaks the build when a signature outgrows kSignatureBytes, since a prefix longer than the bytes
// passed in can never match.
static_assert(std::ranges::all_of(kSignatures, [](const Signature& signature) {
  return signature.prefix.size() <= kSignatureBytes;
}));

constexpr std::string_view kBinary = "application/octet-stream";

}  // namespace

std::string media_type_of(std::string_view first_bytes, bool is_text,
                          std::optional<std::string_view> declared) {
  for (const Signature& signature : kSignatures) {
    if (first_bytes.starts_with(signature.prefix)) {
      return std::string(signature.media_type);
    }
  }
  if (!is_text) {
    return std::string(kBinary);
  }
  // Only a text type is believed: text declared as "image/png" becomes text/plain, while
  // "text/csv" is kept.
  if (declared && declared->size() >= 5 && declared->starts_with("text/")) {
    return std::string(*declared);
  }
  return "text/plain";
}

}  // namespace mirevast::documents
