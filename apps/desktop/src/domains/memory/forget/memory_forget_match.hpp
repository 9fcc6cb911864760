#pragma once
// Which kept memories a forget request names. One memory is forgotten at once; several are
// listed for the user to choose, since a loose subject must not delete more than was meant.

#include <string_view>
#include <variant>
#include <vector>

#include "domains/memory/memory_reference.hpp"

namespace mirevast::memory {

struct ForgetNamesOne {
  MemoryText memory;
};

using ForgetMatch = std::variant<ForgetNamesOne, Ambiguous, NoMatch>;

// The memories whose content mentions every significant word of the subject; a subject
// without one names none.
ForgetMatch match_forget_subject(const std::vector<MemoryText>& memories, std::string_view subject);

}  // namespace mirevast::memory
