/*
 * Cuts fed input into lines. A line that lies within one chunk is returned as a view of the input
 * without copying; one that spans chunks is gathered in carry_. A returned carry is cleared by the
 * next call, so a line must be used before asking for another.
 */
#include "ai_diru/stream/line_splitter.hpp"

#include <cstring>

namespace mirevast::ai {

std::optional<std::string_view> LineSplitter::next_line() {
  drop_handed_carry();
  // A CR LF pair may be split between chunks: "a\r" then "\nb" must give "a" once, with no empty
  // line after it. The flag waits until input arrives.
  if (skip_lf_ && !input_.empty()) {
    if (input_.front() == '\n') {
      input_.remove_prefix(1);
    }
    skip_lf_ = false;
  }
  if (input_.empty()) {
    return std::nullopt;
  }
  const std::size_t at = find_break();
  if (at == std::string_view::npos) {
    carry_.append(input_);
    input_ = {};
    return std::nullopt;
  }
  const std::string_view line = input_.substr(0, at);
  skip_lf_ = input_[at] == '\r';
  input_.remove_prefix(at + 1);
  return hand_out(line);
}

std::optional<std::string_view> LineSplitter::take_rest() {
  drop_handed_carry();
  if (carry_.empty()) {
    return std::nullopt;
  }
  carry_handed_out_ = true;
  return carry_;
}

std::size_t LineSplitter::find_break() const {
  if (breaks_ == LineBreaks::lf) {
    const void* found = std::memchr(input_.data(), '\n', input_.size());
    return found == nullptr
               ? std::string_view::npos
               : static_cast<std::size_t>(static_cast<const char*>(found) - input_.data());
  }
  for (std::size_t i = 0; i < input_.size(); ++i) {
    if (input_[i] == '\n' || input_[i] == '\r') {
      return i;
    }
  }
  return std::string_view::npos;
}

std::string_view LineSplitter::hand_out(std::string_view tail) {
  if (carry_.empty()) {
    return tail;
  }
  carry_.append(tail);
  carry_handed_out_ = true;
  return carry_;
}

void LineSplitter::drop_handed_carry() {
  if (carry_handed_out_) {
    carry_.clear();
    carry_handed_out_ = false;
  }
}

}  // namespace mirevast::ai
