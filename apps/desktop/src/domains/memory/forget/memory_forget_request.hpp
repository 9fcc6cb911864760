#pragma once
// "Vergiss meine alte Adresse": a request in chat to forget what the assistant keeps, and what
// it names.

#include <optional>
#include <string_view>

namespace mirevast::memory {

// The subject of a forget request, a slice of the message in the case the user typed; none
// when the message is no forget request, is negated anywhere ("Vergiss es nicht!") or names
// nothing with a significant word ("Vergiss die Nummer").
std::optional<std::string_view> parse_memory_correction(std::string_view message);

}  // namespace mirevast::memory
