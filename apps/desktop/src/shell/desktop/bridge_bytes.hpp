#pragma once
// A file the page sends to a command travels as a Uint8Array under the arguments' "bytes": it is
// copied once, straight from the typed array, before the rest of the message becomes JSON text
// (as numbers, its text and tree would cost many times the file).

#include <jsc/jsc.h>

#include <optional>

#include "commands/command.hpp"

namespace mirevast::shell {

// The message's "args.bytes" when it is a typed array, which then reads 0 in the message; none
// for any other value, which stays for the command's own reader. One of more than `max_size`
// bytes, or of other elements than bytes, is refused without a copy.
std::optional<commands::ByteArgument> take_message_bytes(
    JSCValue* message, std::size_t max_size = commands::kMaxByteArgument);

}  // namespace mirevast::shell
