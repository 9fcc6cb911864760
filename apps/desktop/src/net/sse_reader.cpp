/*
 * Gathers an event's data lines in data_, each followed by a line feed, until a blank line closes
 * the event, and returns a view of data_. A nullopt leaves data_ as it is, so an event may spread
 * over several chunks.
 */
#include "net/sse_reader.hpp"

#include <fmt/core.h>

#include "base/utf8.hpp"

namespace mirevast::net {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::optional<SseResult> SseReader::next() {
  if (data_handed_out_) {
    data_.clear();
    data_handed_out_ = false;
  }
  while (!overflowed_) {
    auto line = splitter_.next_line();
    if (!line) {
      break;
    }
    if (at_start_) {
      // Cleared by the first line whatever it holds, so a later line keeps such bytes.
      at_start_ = false;
      if (line->starts_with(kByteOrderMark)) {
        line->remove_prefix(kByteOrderMark.size());
      }
    }
    if (const auto fault = base::find_utf8_fault(*line)) {
      return std::unexpected(fmt::format("UTF8 error: invalid sequence of {} bytes at index {}",
                                         fault->length, fault->offset));
    }
    if (!line->empty()) {
      read_field(*line);
      continue;
    }
    // A blank line ends the event; one without data lines is no event.
    if (data_.empty()) {
      continue;
    }
    // "data: a" and "data: b" have left "a\nb\n"; the event is "a\nb".
    data_.pop_back();  // the line feed after the last data line
    data_handed_out_ = true;
    return SseResult(std::string_view(data_));
  }
  return std::nullopt;
}

void SseReader::finish() {
  data_.clear();
  data_handed_out_ = false;
  splitter_.take_rest();
}

void SseReader::read_field(std::string_view line) {
  if (line.front() == ':') {
    return;  // a comment, often sent to keep the connection open
  }
  const std::size_t colon = line.find(':');
  const std::string_view name = line.substr(0, colon);
  if (name != "data") {
    return;
  }
  std::string_view value = colon == std::string_view::npos ? "" : line.substr(colon + 1);
  // One space belongs to the syntax, further ones to the value: "data:  x" gives " x".
  if (value.starts_with(' ')) {
    value.remove_prefix(1);
  }
  // With ">=" there is still room for the line feed added below.
  if (data_.size() + value.size() >= kStreamLineLimit) {
    overflowed_ = true;
    data_.clear();
    return;
  }
  data_.append(value);
  data_.push_back('\n');
}

}  // namespace mirevast::net
