#include "domains/documents/media_type.hpp"

#include <array>

#include "base/utf8.hpp"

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

constexpr std::string_view kBinary = "application/octet-stream";

}  // namespace

std::string detect_media_type(std::string_view bytes, std::optional<std::string_view> declared) {
  for (const Signature& signature : kSignatures) {
    if (bytes.starts_with(signature.prefix)) {
      return std::string(signature.media_type);
    }
  }
  if (bytes.find('\0') != std::string_view::npos || !base::is_valid_utf8(bytes)) {
    return std::string(kBinary);
  }
  if (declared && declared->size() >= 5 && declared->starts_with("text/")) {
    return std::string(*declared);
  }
  return "text/plain";
}

}  // namespace mirevast::documents
