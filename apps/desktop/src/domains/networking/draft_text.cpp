/*
 * Fills the outreach template in two passes: the name marker first, then the placeholders from a
 * set of values whose platform is already turned into its label. The draft and the editor's
 * preview share these steps, so both show the same wording for the same input.
 */
#include "domains/networking/draft_text.hpp"

namespace mirevast::networking {

std::string platform_label(std::string_view platform) {
  if (platform == "tiktok") {
    return "TikTok";
  }
  if (platform == "instagram") {
    return "Instagram";
  }
  return std::string(platform);
}

business::TemplateValues lead_template_values(std::string_view name, std::string_view username,
                                              std::string_view platform) {
  return {std::string(name), std::string(username), platform_label(platform)};
}

std::string compose_draft_text(std::string_view body, std::string_view display_name,
                               std::string_view platform_user_id, std::string_view platform) {
  // Takes the text alone; the list of missing placeholders is dropped here, while the preview
  // hands it on.
  return business::render_outreach_template(
             business::fill_name_marker(body, display_name),
             lead_template_values(display_name, platform_user_id, platform))
      .text;
}

business::RenderedTemplate preview_outreach_message(std::string_view body,
                                                    const std::optional<std::string>& name,
                                                    const std::optional<std::string>& username,
                                                    const std::optional<std::string>& platform) {
  // Absent and empty differ: no name renders the untouched body with no values, while an empty
  // name goes through both passes below.
  if (!name) {
    return business::render_outreach_template(body, {});
  }
  return business::render_outreach_template(
      business::fill_name_marker(body, *name),
      lead_template_values(*name, username.value_or(""), platform.value_or("")));
}

Json rendered_template_json(const business::RenderedTemplate& rendered) {
  return Json{{"text", rendered.text}, {"missing", rendered.missing}};
}

}  // namespace mirevast::networking
