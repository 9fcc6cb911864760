#pragma once
// The user's memory requests in a chat message, carried out and answered without a model:
// forgetting ("Vergiss …"), correcting ("Ersetze … durch …"), remembering ("Merk dir …").
// Any other message that sounds like something worth keeping becomes a proposal the user
// confirms later, and the model is told it is only a proposal. Nothing that would change the
// system's own rules is stored or changed from the chat.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domains/memory/requests/memory_request_store.hpp"
#include "turn/memory_slot.hpp"
#include "turn/stage_error.hpp"

namespace mirevast::memory {

struct MemoryRequestOutcome {
  std::optional<std::string> answer;  // the turn ends with it
  turn::MemoryOutcome memory;
  std::optional<std::string> candidate_hint;  // for the model, when a proposal was kept
};

// "Vergessen: „…“" for one, a list for several, and that nothing was kept for none.
std::string compose_forget_reply(std::string_view subject,
                                 const std::vector<std::string>& contents);

// The requests of one message, carried out in the store. A failure to read or to remember ends
// the turn; a failed correction is answered, a failed deletion counted in the answer and a
// failed proposal only logged.
std::expected<MemoryRequestOutcome, turn::StageError> handle_memory_requests(
    MemoryRequestStore& store, std::string_view message);

}  // namespace mirevast::memory
