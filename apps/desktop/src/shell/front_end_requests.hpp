#pragma once
// Which embedded file answers a request of the page's own origin, and how it is labelled.

#include <optional>
#include <string>
#include <string_view>

#include "shell/embedded_files.hpp"

namespace mirevast::shell {

// How the body is sent: the file's bytes, or the Brotli stream it is stored as (for a client
// that accepts "br", which spares decompressing it on every request).
enum class BodyEncoding { identity, brotli };

struct FrontEndResponse {
  std::string path;  // the embedded file that answers
  std::string body;
  BodyEncoding encoding = BodyEncoding::identity;
  std::string content_type;
  std::optional<std::string> policy;  // for documents only
};

// Tries the path, the path with ".html", the path with "/index.html", and last the entry
// document, so every unknown path shows the front end; nothing when even that is missing.
std::optional<FrontEndResponse> resolve_front_end_request(
    const EmbeddedFrontEndFiles& files, std::string_view request_path,
    BodyEncoding encoding = BodyEncoding::identity);

}  // namespace mirevast::shell
