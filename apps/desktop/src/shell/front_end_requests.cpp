/*
 * Turns a request path into an embedded file with its content type and, for HTML, a policy. The
 * path is first brought into one form, then candidates are tried in order until one exists, and
 * the entry document stands in when none does. Each attempt builds the complete response, so the
 * labels describe the file that answers and not the path requested.
 */
#include "shell/front_end_requests.hpp"

#include <array>
#include <utility>

#include "logging/logging.hpp"
#include "shell/security_policy.hpp"

namespace mirevast::shell {

namespace {

constexpr std::string_view kTarget = "mirevast::shell::front_end_requests";
constexpr std::string_view kEntryDocument = "/index.html";

std::string_view content_type_of(std::string_view path) {
  struct Type {
    std::string_view extension;
    std::string_view content_type;
  };
  static constexpr std::array<Type, 5> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
  }};
  // The comparison is case-sensitive, so "/LOGO.PNG" gets the general binary type at the end.
  for (const Type& type : kTypes) {
    if (path.ends_with(type.extension)) {
      return type.content_type;
    }
  }
  return "application/octet-stream";
}

// "/", "", "a//b/" become "index.html", "index.html", "a//b" (without the leading slash).
std::string normalised(std::string_view request_path) {
  std::string path(request_path);
  // Backslashes become slashes before trimming, so "\docs\" and "/docs/" both give "docs".
  for (char& c : path) {
    if (c == '\\') {
      c = '/';
    }
  }
  std::size_t first = path.find_first_not_of('/');
  if (first == std::string::npos) {
    return "index.html";
  }
  std::size_t last = path.find_last_not_of('/');
  return path.substr(first, last - first + 1);
}

std::optional<std::string> body_of(const EmbeddedFrontEndFiles& files, const std::string& path,
                                   BodyEncoding encoding) {
  if (encoding == BodyEncoding::identity) {
    return files.read_file(path);
  }
  // The stored bytes are copied undecompressed, so a damaged stream is not noticed here, whereas
  // the identity branch above returns nothing for one.
  auto stored = files.stored_file(path);
  return stored ? std::optional<std::string>(std::in_place, stored->begin(), stored->end())
                : std::nullopt;
}

std::optional<FrontEndResponse> respond(const EmbeddedFrontEndFiles& files, std::string path,
                                        BodyEncoding encoding) {
  auto body = body_of(files, path, encoding);
  if (!body) {
    return std::nullopt;
  }
  // The path is copied, not moved, because the content type and the policy below still read it.
  FrontEndResponse response{
      path, std::move(*body), encoding, std::string(content_type_of(path)), {}};
  if (path.ends_with(".html")) {
    // Looked up by the answering file: a request for "/docs" served from "/docs.html" gets the
    // digests of "/docs.html".
    auto digests = files.policy_digests(path);
    response.policy = policy_with_script_digests(digests);
  }
  return response;
}

}  // namespace

std::optional<FrontEndResponse> resolve_front_end_request(const EmbeddedFrontEndFiles& files,
                                                          std::string_view request_path,
                                                          BodyEncoding encoding) {
  std::string path = "/" + normalised(request_path);
  // For "/docs" this tries "/docs", "/docs.html" and "/docs/index.html". The exact path comes
  // first, so a file such as "/logo.png" is found at once.
  for (std::string candidate : {path, path + ".html", path + "/index.html"}) {
    if (auto response = respond(files, std::move(candidate), encoding)) {
      return response;
    }
  }
  logging::info(kTarget, "serving the entry document for an unknown path", {{"path", path}});
  // The response carries the entry document's own path, by which a caller can tell it from a
  // direct hit.
  return respond(files, std::string(kEntryDocument), encoding);
}

}  // namespace mirevast::shell
