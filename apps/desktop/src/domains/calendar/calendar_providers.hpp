#pragma once
// The calendar services whose feeds the program can subscribe to, with the note that tells the user
// where to find the feed address, and why a service cannot be used when it cannot; and the rule
// for the addresses typed in.

#include <expected>
#include <string>
#include <string_view>

#include "base/json.hpp"

namespace mirevast::calendar {

Json calendar_providers_json();

// The address to store and fetch ("webcal://" becomes "https://"), or the German refusal: only
// encrypted addresses are taken, since a feed address works like a password.
std::expected<std::string, std::string> normalize_subscription_url(std::string_view typed);

// The provider id of an accepted address, for display: one of the catalogue's ids, or "other".
std::string guess_calendar_provider(std::string_view url);

}  // namespace mirevast::calendar
