#include "domains/coding/element_scan.hpp"

#include <array>
#include <optional>

#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::coding {

namespace {

constexpr std::array<std::string_view, 13> kVoidElements = {
    "br",   "hr",   "col",   "img",   "wbr",   "area",  "base",
    "link", "meta", "embed", "input", "track", "source"};

bool is_void_element(std::string_view name) {
  for (std::string_view element : kVoidElements) {
    if (name == element) {
      return true;
    }
  }
  return false;
}

bool holds_raw_text(std::string_view name) {
  return name == "script" || name == "style";
}

std::string first_word(std::string_view tag) {
  const std::string words = base::collapse_white_space(tag);
  return base::ascii_lower(std::string_view(words).substr(0, words.find(' ')));
}

// Where the raw text of `element` ends on this line: the "<" of its closing tag.
std::optional<std::size_t> raw_text_end(std::string_view line, std::size_t from,
                                        std::string_view element) {
  const std::string lowered = base::ascii_lower(line);
  const std::size_t at = lowered.find("</" + std::string(element), from);
  return at == std::string::npos ? std::nullopt : std::optional<std::size_t>(at);
}

class ElementPass {
 public:
  explicit ElementPass(const ElementScan& scan) : scan_(scan) {}

  bool run(const std::vector<std::string_view>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (!scan_line(lines[i], i + 1)) {
        return false;
      }
    }
    for (const OpenElement& element : stack_) {
      report_never_closed(element);
    }
    return true;
  }

 private:
  bool scan_line(std::string_view line, std::size_t number) {
    std::size_t pos = 0;
    while (pos < line.size()) {
      if (!raw_.empty()) {
        const auto end = raw_text_end(line, pos, raw_);
        if (!end) {
          return true;
        }
        pos = *end;
        raw_.clear();
      }
      const std::size_t open = line.find('<', pos);
      if (open == std::string_view::npos) {
        return true;
      }
      const std::size_t close = line.find('>', open + 1);
      if (close == std::string_view::npos) {
        return true;
      }
      pos = close + 1;
      if (!take_tag(line.substr(open + 1, close - open - 1), number, open)) {
        return false;
      }
    }
    return true;
  }

  bool take_tag(std::string_view tag, std::size_t line, std::size_t column) {
    if (tag.starts_with('/')) {
      return take_closing(base::ascii_lower(base::trim_white_space(tag.substr(1))), line, column);
    }
    if (tag.ends_with('/') || tag.starts_with('!')) {
      return true;
    }
    std::string name = first_word(tag);
    if (name.empty() || is_void_element(name)) {
      return true;
    }
    if (holds_raw_text(name)) {
      raw_ = name;
    }
    stack_.push_back({std::move(name), line});
    return true;
  }

  bool take_closing(const std::string& name, std::size_t line, std::size_t column) {
    for (std::size_t i = stack_.size(); i-- > 0;) {
      if (stack_[i].name != name) {
        continue;
      }
      const std::span<const OpenElement> above(stack_.data() + i + 1, stack_.size() - i - 1);
      if (scan_.closed && scan_.closed(above, line, column)) {
        return false;
      }
      for (const OpenElement& element : above) {
        report_never_closed(element);
      }
      stack_.resize(i);
      return true;
    }
    if (scan_.closed_without_open) {
      scan_.closed_without_open(name, line);
    }
    return true;
  }

  void report_never_closed(const OpenElement& element) const {
    if (scan_.never_closed) {
      scan_.never_closed(element);
    }
  }

  const ElementScan& scan_;
  std::vector<OpenElement> stack_;
  std::string raw_;  // the element whose raw text is being skipped
};

}  // namespace

bool scan_elements(const std::vector<std::string_view>& lines, const ElementScan& scan) {
  return ElementPass(scan).run(lines);
}

}  // namespace mirevast::coding
