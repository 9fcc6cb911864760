/*
 * Passes request bytes through a small state machine that rewrites complete header lines and
 * counts off body bytes. Header lines are collected across calls, and what they say of the body's
 * length takes effect at the blank line. A finished body leads back to the headers of the next
 * request on the connection.
 */
#include "support/hosted/request_header_renamer.hpp"

#include <algorithm>

#include "base/unicode_case.hpp"
#include "support/hosted/query_string.hpp"

namespace mirevast::testing::hosted {

namespace {

// The value of a header line "Name: value\r\n".
std::string_view header_value(std::string_view line) {
  // Without a colon, find gives npos and npos + 1 wraps to 0, so nothing is removed.
  line.remove_prefix(std::min(line.find(':') + 1, line.size()));
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
    line.remove_prefix(1);
  }
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ')) {
    line.remove_suffix(1);
  }
  return line;
}

}  // namespace

RequestHeaderRenamer::RequestHeaderRenamer(std::string from, std::string to)
    : from_(base::to_lower(from) + ":"), to_(std::move(to)) {}

std::string RequestHeaderRenamer::header_line(const std::string& line) {
  const std::string name = base::to_lower(line.substr(0, line.find(':') + 1));
  if (name == "content-length:") {
    content_length_ = whole_number(header_value(line)).value_or(0);
  } else if (name == "transfer-encoding:") {
    chunked_ = base::to_lower(header_value(line)).find("chunked") != std::string::npos;
  } else if (name == from_) {
    // The cut starts at the colon, so value and line end stay as sent: with "foo" to "Bar", "Foo:
    // 1\r\n" becomes "Bar: 1\r\n".
    return to_ + line.substr(from_.size() - 1);
  }
  return line;
}

void RequestHeaderRenamer::end_of_headers() {
  if (chunked_) {
    state_ = State::unchanged;
  } else if (content_length_ > 0) {
    state_ = State::body;
    body_left_ = content_length_;
  }
  // Reset, or a following request without a length would inherit this one's and have its headers
  // taken for a body.
  content_length_ = 0;
}

std::string RequestHeaderRenamer::pass(std::string_view bytes) {
  std::string passed;
  while (!bytes.empty()) {
    if (state_ == State::unchanged) {
      passed += bytes;
      return passed;
    }
    if (state_ == State::body) {
      // A body may end in the middle of the bytes; the rest is then read as the next request's
      // headers.
      const auto part = std::min<std::uint64_t>(body_left_, bytes.size());
      passed += bytes.substr(0, part);
      bytes.remove_prefix(part);
      body_left_ -= part;
      if (body_left_ == 0) {
        state_ = State::headers;
      }
      continue;
    }
    const auto end = bytes.find('\n');
    line_ += bytes.substr(0, end == std::string_view::npos ? end : end + 1);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    // The unfinished line stays in line_ for the next call: "Fo" passes nothing on until "o:
    // 1\r\n" has followed.
    if (end == std::string_view::npos) {
      break;
    }
    const bool blank = line_ == "\r\n" || line_ == "\n";
    passed += blank ? line_ : header_line(line_);
    if (blank) {
      end_of_headers();
    }
    line_.clear();
  }
  return passed;
}

}  // namespace mirevast::testing::hosted
