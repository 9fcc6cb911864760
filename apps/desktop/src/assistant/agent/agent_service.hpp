#pragma once
// The agent's own state for the whole run: the runs a call of this process is working on. Made
// once by the composition root; reached as state.service<agent::AgentService>().

#include "assistant/agent/run/run_locks.hpp"

namespace mirevast::agent {

struct AgentService {
  RunLeases leases;
};

}  // namespace mirevast::agent
