/*
 * Renders a span's text once, when it is built, and keeps a per-thread stack of pointers to the
 * entered texts. SpanScope pushes and pops that stack; entered_spans_text joins it.
 */
#include "logging/log_span.hpp"

#include <vector>

#include "logging/log_line.hpp"

namespace mirevast::logging {

namespace {

// The texts of the spans entered on this thread; each is owned by its SpanScope.
thread_local std::vector<const std::string*> entered_spans;

std::string render_span(std::string_view name, std::initializer_list<Field> fields) {
  std::string text(name);
  text += '{';
  bool first = true;
  for (const Field& field : fields) {
    if (!first) {
      text += ' ';
    }
    append_field(text, field);
    first = false;
  }
  text += '}';
  return text;
}

}  // namespace

Span::Span(std::string_view name, std::initializer_list<Field> fields)
    : text_(std::make_shared<const std::string>(render_span(name, fields))) {}

SpanScope::SpanScope(const Span& span) : text_(span.text_) {
  // The scope's own shared pointer keeps this text alive even if the Span is destroyed first.
  entered_spans.push_back(text_.get());
}

SpanScope::~SpanScope() {
  // Removes the top entry unchecked, so scopes must end in reverse order on the thread that
  // entered them.
  entered_spans.pop_back();
}

std::string entered_spans_text() {
  std::string text;
  for (const std::string* span : entered_spans) {
    if (!text.empty()) {
      text += ':';
    }
    text += *span;
  }
  return text;
}

}  // namespace mirevast::logging
