#pragma once
// The account's outreach message: the one template the Networking page always shows and a new
// draft starts from. Both commands choose their road on every call by the cloud settings: on
// the device it is the account's template marked as default (made on first use); in the cloud
// account the hosted backend keeps it through two functions of its own. While the backend lacks
// them, reading falls back to the account's oldest hosted template and saving is refused.

#include <expected>
#include <string_view>

#include "cloud/hosted_settings.hpp"
#include "domains/networking/networking_error.hpp"
#include "domains/networking/networking_records.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::networking {

inline constexpr std::string_view kDefaultTemplateName = "Outreach";
inline constexpr std::string_view kDefaultTemplateBody =
    "Hi {name}, ich bin über dein Profil auf {platform} gestolpert und fand spannend, was du "
    "machst. Ich melde mich, weil ich glaube, dass wir uns gegenseitig weiterbringen können — "
    "hast du kurz Zeit für einen Austausch?";

// The cloud road answers the hosted row under id 0 and organisation 0 (its text id has no
// place in the local form), "isDefault" telling whether a backend function answered.
std::expected<OutreachTemplateRecord, NetworkingError> get_default_outreach_template(
    runtime::AppState& state);
// The body as given, even empty; the name stays as it was.
std::expected<OutreachTemplateRecord, NetworkingError> save_default_outreach_template(
    runtime::AppState& state, std::string_view body);

// The same on the road the given settings choose: the device's while the cloud is off in them.
std::expected<OutreachTemplateRecord, NetworkingError> get_default_outreach_template(
    runtime::AppState& state, const cloud::CloudSettings& settings);
std::expected<OutreachTemplateRecord, NetworkingError> save_default_outreach_template(
    runtime::AppState& state, const cloud::CloudSettings& settings, std::string_view body);

}  // namespace mirevast::networking
