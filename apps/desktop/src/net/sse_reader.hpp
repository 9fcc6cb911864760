#pragma once
// Server-sent events as the HTML standard reads them, reduced to what the clients use: the data
// of each event (its data lines joined by line feeds). Event names, ids and retry times are
// read past. A line that is not UTF-8 is reported and dropped; the stream goes on. A line or an
// event's data longer than a stream's line limit ends the reading.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "net/line_splitter.hpp"

namespace mirevast::net {

// An event's data, or the text of a line that could not be read ("UTF8 error: …").
using SseResult = std::expected<std::string_view, std::string>;

class SseReader {
 public:
  // Same contract as LineSplitter::feed.
  void feed(std::string_view chunk) { splitter_.feed(chunk); }

  // The next complete event or fault; an event's data is valid until the next call.
  std::optional<SseResult> next();

  // The body has ended: an event without its closing blank line is dropped, as the standard asks.
  void finish();

  // A line or an event ran past the limit; the reader gives nothing more.
  bool overflowed() const { return overflowed_ || splitter_.overflowed(); }

 private:
  void read_field(std::string_view line);

  LineSplitter splitter_{LineBreaks::cr_lf_or_cr};
  std::string data_;
  bool data_handed_out_ = false;
  bool overflowed_ = false;
  bool at_start_ = true;  // the first line may open with a byte order mark
};

}  // namespace mirevast::net
