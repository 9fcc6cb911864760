#pragma once
// A command's arguments that the page sends in pieces, ahead of the command itself. WebKit
// copies a message several times on its way from the page, so a file sent as one text would cost
// many times its size in this process; sent in pieces of a few hundred kilobytes, each is read
// into the call's staged file as it arrives and let go, and the file costs a piece, not its size.
// A handful of calls may be under way at once; one the page never finished gives way to the
// next, and its staged file goes with it.

#include <cstddef>
#include <deque>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "shell/argument_stream.hpp"

namespace mirevast::shell {

class FedArguments {
 public:
  // Reads one more piece of the call's arguments; the first piece opens the call, whose bytes
  // are staged in the data folder's "uploads".
  std::expected<void, std::string> feed(std::string_view call, std::string_view piece,
                                        const std::filesystem::path& data_dir);
  // The call's arguments once all pieces are in; the call is closed either way.
  std::expected<ReadArguments, std::string> finish(std::string_view call);

 private:
  std::deque<std::pair<std::string, ArgumentStream>> open_;
};

// The most calls whose pieces are under way at once.
inline constexpr std::size_t kMaxFedCalls = 4;
// The longest call id the page may give.
inline constexpr std::size_t kMaxFedCallId = 64;

}  // namespace mirevast::shell
