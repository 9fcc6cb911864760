#pragma once
// The seven stages a lead moves through, freely in any order, and the score each stage gives
// it. An archived lead keeps the score of where it stood before.

#include <cstdint>
#include <optional>
#include <string_view>

namespace mirevast::networking {

inline constexpr std::string_view kNewLead = "new";

// One of "new", "review", "contacted", "replied", "follow_up", "converted", "archived",
// compared exactly.
bool is_lead_status(std::string_view status);

// The score of a lead moved to `status` from `previous`: the signals of the new stage (of the
// previous one for "archived"), then 100 for a converted lead.
std::int64_t status_change_score(std::string_view status, std::string_view previous);

// The score a hosted status change sends: the stage's own; none for "archived", whose score
// rests on the stage before, which only the backend knows.
std::optional<std::int64_t> hosted_status_score(std::string_view status);

// A new lead's score: it engaged with the user's content, nothing more yet.
std::int64_t new_lead_score();

// A "new" lead once a message to it was sent by hand.
std::int64_t contacted_lead_score();

}  // namespace mirevast::networking
