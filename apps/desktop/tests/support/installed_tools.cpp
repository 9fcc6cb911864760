// Every test finds the agent's tools registered, as the program does from its start: tests of
// the catalogue and the gateway read them without building a state first.

#include "app/all_tools.hpp"

namespace {

const bool kToolsInstalled = (mirevast::app::install_all_tools(), true);

}  // namespace
