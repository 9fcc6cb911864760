#include "app/startup_failure.hpp"

#include <cstdio>
#include <string>

#include "runtime/identity.hpp"

namespace mirevast::app {

void report_startup_failure(const StartupFailure& failure) {
  std::fprintf(stderr, "%s konnte nicht starten: %s\n", std::string(runtime::kProductName).c_str(),
               failure.text.c_str());
}

}  // namespace mirevast::app
