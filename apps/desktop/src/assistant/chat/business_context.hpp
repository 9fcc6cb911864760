#pragma once
// The business data of a turn as the model reads it: a head that tells the model to take the
// blocks as facts only, then one <business_context> block per business domain that answered.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "turn/context_source.hpp"

namespace mirevast::chat {

// What one business domain contributes to a turn: the domain brains' facts.
using DomainFacts = turn::DomainFacts;

// None for no domain; every slot passes block_slot_text, so the data cannot end its block.
std::optional<std::string> build_business_context(std::span<const DomainFacts> domains);

}  // namespace mirevast::chat
