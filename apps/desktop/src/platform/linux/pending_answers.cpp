/*
 * Drains a helper's error output into the debug log until a read yields no line.
 */
#include "platform/linux/pending_answers.hpp"

#include <string>

#include "logging/logging.hpp"

namespace mirevast::platform {

void log_helper_errors(std::unique_ptr<PipeLines> errors, std::string_view target,
                       std::string_view helper) {
  const std::string message = std::string(helper) + " wrote to its error output";
  for (;;) {
    auto read = errors->next();
    const auto* line = std::get_if<PipeLines::Line>(&read);
    // End and failure both finish the thread's work; `errors` then goes and closes the pipe.
    if (line == nullptr) {
      return;
    }
    logging::debug(target, message, {{"line", line->text}});
  }
}

}  // namespace mirevast::platform
