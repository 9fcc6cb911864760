#pragma once
// The business domains' facts as a share of a model turn: the brains are asked for the turn's
// account, and the chat's business block shows what they said and names the domains that could
// not be read. A cloud account is told only what the device holds of it, not the device's empty
// tables as its records. A greeting, which gets neither graph nodes nor memories, asks no brain; an
// account that cannot be resolved gives no facts and names no domain as failed; facts read for
// an account that is signed out or replaced by the time they are done are discarded.

#include "turn/context_source.hpp"

namespace mirevast::brain {

turn::ContextSource domain_facts_source();

}  // namespace mirevast::brain
