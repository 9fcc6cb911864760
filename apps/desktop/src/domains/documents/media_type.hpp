#pragma once
// What the bytes of an original are, judged from their first bytes; the caller's declared type
// is trusted only for text, and only when the bytes are text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mirevast::documents {

// The most of a file's start that a signature reads.
inline constexpr std::size_t kSignatureBytes = 8;

// PDF, PNG, JPEG, ZIP and GIF by the signature the first bytes carry; bytes with a zero byte or
// that are not UTF-8 (`is_text` false) are "application/octet-stream"; other text is the
// declared "text/…" type, else "text/plain".
std::string media_type_of(std::string_view first_bytes, bool is_text,
                          std::optional<std::string_view> declared);

}  // namespace mirevast::documents
