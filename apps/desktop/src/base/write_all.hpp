#pragma once
// Handing every byte to a file descriptor that may take only part of them at a time: partial
// writes and interruptions resume, and a write that takes nothing fails (EIO) rather than being
// tried again for ever.

#include <sys/types.h>

#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string_view>
#include <system_error>

namespace mirevast::base {

// One write of as much of `rest` as it takes: the count written, or -1 with errno set.
using WriteStep = std::function<ssize_t(std::span<const std::uint8_t> rest)>;

std::expected<void, std::error_code> write_all(std::span<const std::uint8_t> bytes,
                                               const WriteStep& step);

std::expected<void, std::error_code> write_all(int fd, std::span<const std::uint8_t> bytes);
std::expected<void, std::error_code> write_all(int fd, std::string_view text);

}  // namespace mirevast::base
