#pragma once
// Newline-delimited JSON: the non-blank lines of a body, decoded as UTF-8 (invalid sequences
// become U+FFFD) and trimmed of Unicode white space. Decoding runs on whole lines, so a
// character split across two chunks arrives intact.

#include <optional>
#include <string>
#include <string_view>

#include "net/line_splitter.hpp"

namespace mirevast::net {

class NdjsonReader {
 public:
  // Same contract as LineSplitter::feed.
  void feed(std::string_view chunk) { splitter_.feed(chunk); }

  // The next line; valid until the next call.
  std::optional<std::string_view> next();

  // The body has ended: a last line without a line feed still counts.
  void finish() { finished_ = true; }

  // A line was longer than a stream's line may be; the reader gives nothing more.
  bool overflowed() const { return splitter_.overflowed(); }

 private:
  std::optional<std::string_view> clean(std::string_view raw);

  LineSplitter splitter_{LineBreaks::lf};
  std::string repaired_;  // a line that needed replacement characters
  bool finished_ = false;
};

}  // namespace mirevast::net
