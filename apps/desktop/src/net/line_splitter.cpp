/*
 * Cuts the current chunk at its next break and returns the line as a view into that chunk, or,
 * when earlier chunks left a beginning in carry_, joins both parts there and returns a view of
 * carry_. A carry that was handed out is dropped only at the start of the next call, which is what
 * keeps the returned view valid until then.
 */
#include "net/line_splitter.hpp"

#include <cstring>

namespace mirevast::net {

std::optional<std::string_view> LineSplitter::next_line() {
  drop_handed_carry();
  // The flag outlives the chunk: after "a\r" a next chunk "\nb" loses its LF here, so the pair
  // makes one break and no empty line in between.
  if (skip_lf_ && !input_.empty()) {
    if (input_.front() == '\n') {
      input_.remove_prefix(1);
    }
    skip_lf_ = false;
  }
  if (input_.empty() || overflowed_) {
    return std::nullopt;
  }
  const std::size_t at = find_break();
  if (!carry_fits(at == std::string_view::npos ? input_.size() : at)) {
    return std::nullopt;
  }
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

bool LineSplitter::carry_fits(std::size_t more) {
  if (carry_.size() + more <= max_line_) {
    return true;
  }
  overflowed_ = true;
  carry_.clear();
  input_ = {};
  return false;
}

std::optional<std::string_view> LineSplitter::take_rest() {
  drop_handed_carry();
  if (carry_.empty() || overflowed_) {
    return std::nullopt;
  }
  carry_handed_out_ = true;
  return carry_;
}

std::size_t LineSplitter::find_break() const {
  const auto position = [this](const void* found) {
    return found == nullptr
               ? std::string_view::npos
               : static_cast<std::size_t>(static_cast<const char*>(found) - input_.data());
  };
  const std::size_t lf = position(std::memchr(input_.data(), '\n', input_.size()));
  if (breaks_ == LineBreaks::lf) {
    return lf;
  }
  // A CR before the LF ends the line there (CR LF, or a lone CR).
  const std::size_t before_lf = lf == std::string_view::npos ? input_.size() : lf;
  // In "a\rb\n" the CR at 1 is found before the LF at 3, so the line is "a" and "b" follows.
  const std::size_t cr = position(std::memchr(input_.data(), '\r', before_lf));
  return cr != std::string_view::npos ? cr : lf;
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

}  // namespace mirevast::net
