#pragma once
// What the bytes of an original are, judged from their first bytes; the caller's declared type
// is trusted only for text, and only when the bytes are text.

#include <optional>
#include <string>
#include <string_view>

namespace mirevast::documents {

// PDF, PNG, JPEG, ZIP and GIF by signature; bytes with a zero byte or that are not UTF-8 are
// "application/octet-stream"; other text is the declared "text/…" type, else "text/plain".
std::string detect_media_type(std::string_view bytes, std::optional<std::string_view> declared);

}  // namespace mirevast::documents
