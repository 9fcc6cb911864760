/*
 * Splits an address by hand into host and path and rebuilds a short form from the two; text
 * without a scheme or a host is only cut in length. Cuts are counted in characters, so none falls
 * inside a UTF-8 sequence.
 */
#include "base/short_address.hpp"

#include "base/utf8.hpp"

namespace mirevast::base {

namespace {

constexpr std::string_view kEllipsis = "…";

// `count` must not exceed the text's characters, or the subtraction wraps; the caller has more
// than 8 and asks for 6.
std::string_view last_characters(std::string_view text, std::size_t count) {
  const std::size_t length = utf8_length(text);
  return text.substr(utf8_prefix(text, length - count).size());
}

std::string shortened_segment(std::string_view segment) {
  if (utf8_length(segment) <= 8) {
    return std::string(segment);
  }
  return std::string(kEllipsis) + std::string(last_characters(segment, 6));
}

std::string shortened_text(std::string_view text) {
  if (utf8_length(text) <= 40) {
    return std::string(text);
  }
  return std::string(utf8_prefix(text, 32)) + std::string(kEllipsis);
}

}  // namespace

std::string shortened_address(std::string_view address) {
  const std::size_t scheme_end = address.find("://");
  if (scheme_end == std::string_view::npos || scheme_end == 0) {
    return shortened_text(address);
  }
  std::string_view rest = address.substr(scheme_end + 3);
  const std::size_t authority_end = rest.find_first_of("/?#");
  std::string_view host = rest.substr(0, authority_end);
  // Drops a user name and password written before the host.
  if (const std::size_t at = host.rfind('@'); at != std::string_view::npos) {
    host = host.substr(at + 1);
  }
  if (host.empty()) {
    return shortened_text(address);
  }
  std::string_view path =
      authority_end == std::string_view::npos ? std::string_view() : rest.substr(authority_end);
  // Query and fragment go first, so that a "/" inside them is not taken for a path separator.
  path = path.substr(0, path.find_first_of("?#"));
  while (!path.empty() && path.back() == '/') {
    path.remove_suffix(1);
  }
  // For an empty path rfind gives npos, and npos + 1 is 0: the segment is empty and the result
  // ends in "/…/".
  const std::string_view segment = path.substr(path.rfind('/') + 1);
  return std::string(host) + "/…/" + shortened_segment(segment);
}

}  // namespace mirevast::base
