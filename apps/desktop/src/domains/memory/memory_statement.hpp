#pragma once
// What the user asks the assistant to keep ("Merk dir: …") and statements worth keeping on
// their own ("Ich bevorzuge …").

#include <optional>
#include <string_view>
#include <utility>

namespace mirevast::memory {

// The statement of a remember request, a slice of the message; none when the message asks
// nothing of that kind or the request holds no word.
std::optional<std::string_view> extract_memory_statement(std::string_view message);

// The memory type ("preference", "goal", "correction", "workflow") and the trimmed message.
std::optional<std::pair<std::string_view, std::string_view>> classify_memory_statement(
    std::string_view message);

}  // namespace mirevast::memory
