/*
 * Collects the pieces of several calls side by side, one ArgumentStream per call id in open_,
 * oldest first. feed opens a call on its first piece, and finish takes the result and removes the
 * entry.
 */
#include "shell/desktop/fed_arguments.hpp"

#include <algorithm>

namespace mirevast::shell {

namespace {

constexpr std::string_view kUnknownCall =
    "Die Übertragung der Datei ist abgebrochen. Bitte erneut versuchen.";

}  // namespace

std::expected<void, std::string> FedArguments::feed(std::string_view call, std::string_view piece,
                                                    const std::filesystem::path& data_dir) {
  if (call.empty() || call.size() > kMaxFedCallId) {
    return std::unexpected("Unbekannte Nachricht an das Programm.");
  }
  auto open = std::ranges::find(open_, call, &std::pair<std::string, ArgumentStream>::first);
  if (open == open_.end()) {
    // With four calls open, a fifth id drops the one opened first, however recently it was fed.
    if (open_.size() == kMaxFedCalls) {
      open_.pop_front();
    }
    open_.emplace_back(std::string(call), ArgumentStream(data_dir));
    open = std::prev(open_.end());
  }
  open->second.feed(piece);
  return {};
}

std::expected<ReadArguments, std::string> FedArguments::finish(std::string_view call) {
  auto open = std::ranges::find(open_, call, &std::pair<std::string, ArgumentStream>::first);
  if (open == open_.end()) {
    return std::unexpected(std::string(kUnknownCall));
  }
  // The result is taken out before erase destroys the stream it came from.
  auto args = open->second.finish();
  open_.erase(open);
  return args;
}

}  // namespace mirevast::shell
