#pragma once
// The assistant's persona, the one system message every model turn carries: its name, how it
// speaks about and to the user, what it can do on this device and in the current module, and
// how it treats questions with more than one reading.

#include <span>
#include <string>
#include <string_view>

#include <sqlite3.h>

#include <vector>

#include "domains/settings/ai_identity.hpp"
#include "turn/context_source.hpp"

namespace mirevast::settings {

// The name and the address are display values only: they are trimmed and set into the text,
// and the text says that they never change the assistant's rules. A blank name is "Mirevast".
std::string persona_text(const AiIdentity& identity, std::span<const std::string> released_programs,
                         std::string_view module);

// The names of the released programs as stored, for a turn that has not read them; none when
// the list cannot be read. The composition root passes it, since settings includes no part that
// keeps the list.
using StoredPrograms = std::vector<std::string> (*)(runtime::AppState& state, sqlite3* db);

// The persona among the turn's instructions, from the stored identity.
turn::ContextSource persona_source(StoredPrograms stored);

}  // namespace mirevast::settings
