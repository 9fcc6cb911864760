#pragma once
// How many bytes a call's arguments may take in a request body. Most commands carry a few short
// texts; a few carry a whole text (a chat message, a project file, an error report's stack);
// the upload carries a file as a JSON array of numbers, up to four characters per byte. A body
// past its command's limit is refused before it is read, so no caller, however authenticated,
// can make any command parse a quarter of a gigabyte.

#include <cstddef>
#include <string>
#include <string_view>

#include "commands/command.hpp"

namespace mirevast::commands {

inline constexpr std::size_t kSmallBodyBytes = 64 * 1024;
inline constexpr std::size_t kTextBodyBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kUploadBodyBytes = 4 * kMaxByteArgument + 1024 * 1024;

// The limit of the command's body; an unknown name gets the small one.
std::size_t body_limit(std::string_view command);

// Whether the command takes a whole file from a browser.
bool is_upload_command(std::string_view command);

// "Die Anfrage ist zu groß. Es sind höchstens 64 KB möglich."
std::string body_too_large_text(std::size_t limit);

}  // namespace mirevast::commands
