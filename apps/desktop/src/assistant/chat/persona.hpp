#pragma once
// The assistant's persona, the one system message every model turn carries: its name, how it
// speaks about and to the user, what it can do on this device and in the current module, and
// how it treats questions with more than one reading.

#include <span>
#include <string>
#include <string_view>

#include "domains/settings/ai_identity.hpp"

namespace mirevast::chat {

// The name and the address are display values only: they are trimmed and set into the text,
// and the text says that they never change the assistant's rules. A blank name is "Mirevast".
std::string persona_text(const settings::AiIdentity& identity,
                         std::span<const std::string> released_programs, std::string_view module);

}  // namespace mirevast::chat
