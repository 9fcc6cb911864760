#pragma once
// The bodies of the local outreach message commands. A message is drafted for one lead from one
// template, then approved, marked as sent by hand (nothing is sent from here) or skipped, each
// step allowed after any other. Marking a message as sent records the contact on its lead.

#include <cstdint>
#include <expected>
#include <vector>

#include "domains/networking/networking_error.hpp"
#include "domains/networking/networking_records.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::networking {

// A further "drafted" message; refused once a message of this lead and template has been
// approved, sent or skipped.
std::expected<OutreachMessageRecord, NetworkingError> draft_outreach_message(
    runtime::AppState& state, std::int64_t lead_id, std::int64_t template_id);

std::expected<OutreachMessageRecord, NetworkingError> approve_outreach_message(
    runtime::AppState& state, std::int64_t id);

// Also the lead's contact times; a "new" lead becomes "contacted" with that stage's score.
std::expected<OutreachMessageRecord, NetworkingError> mark_outreach_sent(runtime::AppState& state,
                                                                         std::int64_t id);

std::expected<void, NetworkingError> skip_outreach_message(runtime::AppState& state,
                                                           std::int64_t id);

// Oldest first; none for a lead that has none or is not the account's.
std::expected<std::vector<OutreachMessageRecord>, NetworkingError> list_outreach_messages_for_lead(
    runtime::AppState& state, std::int64_t lead_id);

}  // namespace mirevast::networking
