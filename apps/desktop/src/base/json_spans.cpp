/*
 * Walks JSON text without building values, in two ways. ElementScanner steps over the bytes itself
 * and records where the elements of a top-level array begin and end, while MemberProbe receives
 * the library's SAX events and keeps one unsigned number. Both follow a depth counter, so only
 * what stands directly in the outermost container counts. text_position turns a byte offset, such
 * as the end of a span, into a line and column.
 */
#include "base/json_spans.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/json.hpp"
#include "base/json_sax_types.hpp"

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
    // Starts behind the outer bracket, so depth 0 means directly inside that array. For [1, "a,b"]
    // the spans are {1, 2} and {4, 9}.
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
        // Passes over the escaped character too, so that an escaped quote does not end the string;
        // `at` is the loop's own index, taken by reference.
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
      // Nothing is open in an empty array, so [] yields no span.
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

// The number a record gives under one name at its top, or in one place of its array form.
class MemberProbe : public JsonSaxTypes {
 public:
  MemberProbe(std::string_view name, std::size_t position) : name_(name), position_(position) {}

  bool null() { return value({}); }
  bool boolean(bool) { return value({}); }
  bool number_integer(number_integer_t) { return value({}); }
  bool number_unsigned(number_unsigned_t number) { return value(number); }
  bool number_float(number_float_t, const string_t&) { return value({}); }
  bool string(string_t&) { return value({}); }
  bool binary(binary_t&) { return value({}); }
  bool start_object(std::size_t) { return open(true); }
  bool start_array(std::size_t) { return open(false); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(string_t& name) {
    if (depth_ == 1) {
      // Keys of nested objects arrive at a greater depth and are passed over: in
      // {"x":{"id":9},"id":7} only the 7 answers to "id".
      names_it_ = name == name_;
    }
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const Json::exception&) { return false; }

  // A repeated member gives none, even when just one of its values is a number, since value()
  // counts every match.
  std::optional<std::uint64_t> number() const { return times_seen_ == 1 ? number_ : std::nullopt; }

 private:
  bool value(std::optional<std::uint64_t> number) {
    if (depth_ != 1) {
      return true;
    }
    const bool is_it = top_is_object_ ? names_it_ : place_ == position_;
    ++place_;
    names_it_ = false;
    if (is_it) {
      ++times_seen_;
      number_ = number;
    }
    return true;
  }
  bool open(bool object) {
    if (depth_ == 0) {
      top_is_object_ = object;
    } else {
      // A nested container takes up one place in its parent as a scalar does, and is reported
      // there as no number.
      value({});
    }
    ++depth_;
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }

  std::string_view name_;
  std::size_t position_;
  int depth_ = 0;
  bool top_is_object_ = false;
  bool names_it_ = false;
  std::size_t place_ = 0;
  int times_seen_ = 0;
  std::optional<std::uint64_t> number_;
};

}  // namespace

bool is_json(std::string_view text) {
  return Json::accept(text);
}

std::optional<std::uint64_t> record_number(std::string_view json, std::string_view name,
                                           std::size_t position) {
  MemberProbe probe(name, position);
  Json::sax_parse(json, &probe);
  return probe.number();
}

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
