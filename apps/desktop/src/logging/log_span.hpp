#pragma once
// Spans: a named context with fields (e.g. flow{flow=chat_turn correlation_id=…}) that every
// log line written on a thread carries while the span is entered there. A Span is a cheap
// copyable value, so a task can take it along and enter it on the thread it runs on.

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "logging/logging.hpp"

namespace mirevast::logging {

class Span {
 public:
  Span(std::string_view name, std::initializer_list<Field> fields);

  // The span as a log line shows it: name{field=value …}.
  const std::string& text() const { return *text_; }

 private:
  friend class SpanScope;
  std::shared_ptr<const std::string> text_;
};

// Enters a span on the current thread until the scope ends; scopes nest.
class SpanScope {
 public:
  explicit SpanScope(const Span& span);
  ~SpanScope();
  SpanScope(const SpanScope&) = delete;
  SpanScope& operator=(const SpanScope&) = delete;

 private:
  std::shared_ptr<const std::string> text_;
};

// The spans entered on this thread, outermost first, joined by ':'; empty when none.
std::string entered_spans_text();

}  // namespace mirevast::logging
