/*
 * Offers the remaining bytes to a write step until none are left, dropping what each step took.
 * The descriptor overload supplies ::write as the step, and the text overload hands its bytes to
 * that one. Empty input succeeds without a step being called.
 */
#include "base/write_all.hpp"

#include <unistd.h>

#include <cerrno>

namespace mirevast::base {

std::expected<void, std::error_code> write_all(std::span<const std::uint8_t> bytes,
                                               const WriteStep& step) {
  while (!bytes.empty()) {
    const ssize_t written = step(bytes);
    // An interrupted step took nothing, so the same bytes are offered again.
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written < 0) {
      return std::unexpected(std::error_code(errno, std::generic_category()));
    }
    if (written == 0) {
      return std::unexpected(std::make_error_code(std::errc::io_error));
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return {};
}

std::expected<void, std::error_code> write_all(int fd, std::span<const std::uint8_t> bytes) {
  return write_all(bytes, [fd](std::span<const std::uint8_t> rest) {
    return ::write(fd, rest.data(), rest.size());
  });
}

std::expected<void, std::error_code> write_all(int fd, std::string_view text) {
  return write_all(fd, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

}  // namespace mirevast::base
