#pragma once
// Cuts a byte stream that arrives in chunks of any size into lines. A line that lies whole in
// one chunk is handed on as a view into that chunk; only the unfinished last line of a chunk is
// copied, to be completed by the next one. A line longer than the limit ends the splitting for
// good: a peer that never sends a break cannot make the carried line grow without end.

#include <optional>
#include <string>
#include <string_view>

#include "net/body_limits.hpp"

namespace mirevast::net {

enum class LineBreaks {
  lf,           // newline-delimited JSON
  cr_lf_or_cr,  // server-sent events: CR LF, LF or a lone CR
};

class LineSplitter {
 public:
  explicit LineSplitter(LineBreaks breaks, std::uint64_t max_line = kStreamLineLimit)
      : breaks_(breaks), max_line_(max_line) {}

  // Hands over the next chunk. The previous one must have been read to its end (next_line gave
  // nullopt), and the chunk must stay alive until that happens again.
  void feed(std::string_view chunk) { input_ = chunk; }

  // The next complete line without its break; valid until the next call.
  std::optional<std::string_view> next_line();

  // At the end of the body: the unfinished last line, when there is one.
  std::optional<std::string_view> take_rest();

  // A line ran past the limit; no line comes any more.
  bool overflowed() const { return overflowed_; }

 private:
  std::size_t find_break() const;
  std::string_view hand_out(std::string_view tail);
  void drop_handed_carry();

  bool carry_fits(std::size_t more);

  LineBreaks breaks_;
  std::uint64_t max_line_;
  bool overflowed_ = false;
  std::string_view input_;
  std::string carry_;  // the unfinished line of earlier chunks
  bool carry_handed_out_ = false;
  bool skip_lf_ = false;  // a CR ended the last line, so a LF right after it belongs to that break
};

}  // namespace mirevast::net
