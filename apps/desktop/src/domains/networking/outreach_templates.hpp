#pragma once
// The bodies of the local template commands: the account's templates oldest first (the default
// among them), a new one (never the default), and an edit of name and body (the default stays
// the default). Name and body are kept exactly as written.

#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "domains/networking/networking_error.hpp"
#include "domains/networking/networking_records.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::networking {

std::expected<std::vector<OutreachTemplateRecord>, NetworkingError> list_outreach_templates(
    runtime::AppState& state);

// A body that is blank after trimming is refused; an empty name is not.
std::expected<OutreachTemplateRecord, NetworkingError> create_outreach_template(
    runtime::AppState& state, std::string_view name, std::string_view body);

std::expected<OutreachTemplateRecord, NetworkingError> update_outreach_template(
    runtime::AppState& state, std::int64_t id, std::string_view name, std::string_view body);

}  // namespace mirevast::networking
