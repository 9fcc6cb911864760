#pragma once
// The text of an outreach message for one lead: the template's "[Name]" markers take the lead's
// display name as stored, then its placeholders the name, the user name and the platform's
// label. The preview of the template editor fills the same way from what the editor gives.

#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "business_diru/networking/outreach_template.hpp"

namespace mirevast::networking {

// "TikTok" for exactly "tiktok", "Instagram" for exactly "instagram", any other text as it is.
std::string platform_label(std::string_view platform);

// All three present: the name and user name as given, the platform as its label.
business::TemplateValues lead_template_values(std::string_view name, std::string_view username,
                                              std::string_view platform);

// The draft is kept even when placeholders stay unfilled.
std::string compose_draft_text(std::string_view body, std::string_view display_name,
                               std::string_view platform_user_id, std::string_view platform);

// Without a name nothing is filled and "[Name]" stays; with one (the empty text too) the marker
// takes it and an absent user name or platform counts as the empty text.
business::RenderedTemplate preview_outreach_message(std::string_view body,
                                                    const std::optional<std::string>& name,
                                                    const std::optional<std::string>& username,
                                                    const std::optional<std::string>& platform);

// {"text", "missing"}
Json rendered_template_json(const business::RenderedTemplate& rendered);

}  // namespace mirevast::networking
