#pragma once
// Whether a memory holds data that must not be shown or changed without care: account numbers,
// passwords, health, pay, religion. Decides the `sensitivity` column of every stored memory.

#include <string_view>

namespace mirevast::memory {

// "sensitive" or "normal".
std::string_view is_sensitive_memory_text(std::string_view text);

}  // namespace mirevast::memory
