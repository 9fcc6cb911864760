#include "base/json_spans.hpp"

#include <fmt/format.h>

#include <algorithm>

namespace mirevast::base {

namespace {

constexpr std::string_view kJsonBlanks = " \t\n\r";

bool is_blank(char c) {
  return kJsonBlanks.find(c) != std::string_view::npos;
}

// One pass that tracks strings and nesting; an element ends at the "," or "]" of depth 0.
class ElementScanner {
 public:
  explicit ElementScanner(std::string_view json) : json_(json) {}

  std::vector<TextSpan> scan() {
    std::size_t at = json_.find_first_not_of(kJsonBlanks);
    if (at == std::string_view::npos || json_[at] != '[') {
      return {};
    }
    for (++at; at < json_.size(); ++at) {
      if (!step(at)) {
        break;
      }
    }
    return std::move(spans_);
  }

 private:
  // False once the array is closed.
  bool step(std::size_t& at) {
    const char c = json_[at];
    if (in_string_) {
      if (c == '\\') {
        ++at;
      } else if (c == '"') {
        in_string_ = false;
      }
      mark(at);
      return true;
    }
    if (is_blank(c)) {
      return true;
    }
    if (depth_ == 0 && (c == ',' || c == ']')) {
      if (open_) {
        spans_.push_back({begin_, last_ + 1});
        open_ = false;
      }
      return c == ',';
    }
    if (c == '"') {
      in_string_ = true;
    } else if (c == '{' || c == '[') {
      ++depth_;
    } else if (c == '}' || c == ']') {
      --depth_;
    }
    mark(at);
    return true;
  }

  void mark(std::size_t at) {
    if (!open_) {
      open_ = true;
      begin_ = at;
    }
    last_ = at;
  }

  std::string_view json_;
  std::vector<TextSpan> spans_;
  std::size_t begin_ = 0;
  std::size_t last_ = 0;
  int depth_ = 0;
  bool in_string_ = false;
  bool open_ = false;
};

}  // namespace

std::vector<TextSpan> array_element_spans(std::string_view json) {
  return ElementScanner(json).scan();
}

std::string text_position(std::string_view text, std::size_t end) {
  const std::size_t last = std::min(end, text.size()) - (end > 0 ? 1 : 0);
  const std::size_t break_before = last == 0 ? std::string_view::npos : text.rfind('\n', last - 1);
  const std::size_t line_start = break_before == std::string_view::npos ? 0 : break_before + 1;
  const auto line = 1 + std::count(text.begin(), text.begin() + line_start, '\n');
  return fmt::format("at line {} column {}", line, last - line_start + 1);
}

}  // namespace mirevast::base
