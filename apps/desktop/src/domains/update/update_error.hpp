#pragma once
// The one error of the updater: which step failed, and why in English for the log. The shell
// chooses the user's text by the step it ran.

#include <string>

namespace mirevast::update {

struct UpdateError {
  enum class Kind { not_configured, feed, download, signature, install };
  Kind kind;
  std::string detail;
};

std::string describe(const UpdateError& error);

}  // namespace mirevast::update
