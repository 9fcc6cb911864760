#pragma once
// Why a start stopped: the text the user reads as the process ends, and the English line the
// log keeps. Most failures have one text for both; opening the database words its own.

#include <string>

namespace mirevast::app {

struct StartupFailure {
  // A lower layer's one text, shown and logged alike.
  StartupFailure(std::string both) : text(both), log(std::move(both)) {}  // NOLINT: implicit
  StartupFailure(std::string shown, std::string logged)
      : text(std::move(shown)), log(std::move(logged)) {}

  std::string text;
  std::string log;
};

// The text on standard error, under a German lead.
void report_startup_failure(const StartupFailure& failure);

}  // namespace mirevast::app
