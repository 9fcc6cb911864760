#pragma once
// What the account's memories add to a model turn: its live memories that share search terms
// with the question, best first and as many as the turn's budget allows, and after them in the
// same block what another part adds for the same scope (the learned patterns). Cloud changes
// this device still owes its memories are carried out first; those that remain owed are named
// to the model, since its memories may then be stale. Memory texts are the user's own words and
// go into the block as data only. A memory read for an account that is signed out or replaced
// by the time it is done is discarded and said so; nothing here fails the turn.

#include <string_view>

#include "runtime/app_state.hpp"
#include "turn/context_source.hpp"

namespace mirevast::memory {

// The block and source lines another part adds after the memories, read for the same scope;
// the composition root passes it, since memory includes none of those parts.
using AddedShare = turn::ContextShare (*)(runtime::AppState& state, std::string_view scope,
                                          std::string_view question);

turn::ContextSource memory_source(AddedShare added);

}  // namespace mirevast::memory
