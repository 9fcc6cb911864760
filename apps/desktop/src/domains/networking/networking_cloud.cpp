#include "domains/networking/networking_cloud.hpp"

#include "cloud/organization_calls.hpp"

namespace mirevast::networking {

const base::RecordForm<LeadRow>& lead_row_form() {
  using base::json_only_field;
  static const base::RecordForm<LeadRow> form{
      "LeadRow",
      {json_only_field("id", &LeadRow::id, base::TextForm{}),
       json_only_field("platform", &LeadRow::platform, base::TextForm{}),
       json_only_field("platform_user_id", &LeadRow::platform_user_id, base::TextForm{}),
       json_only_field("display_name", &LeadRow::display_name, base::TextForm{}),
       json_only_field("status", &LeadRow::status, base::TextForm{}),
       json_only_field("ai_score", &LeadRow::ai_score, base::Int64Form{}),
       json_only_field("source_content_id", &LeadRow::source_content_id, base::OptionalTextForm{}),
       json_only_field("first_contact_at", &LeadRow::first_contact_at, base::OptionalTextForm{}),
       json_only_field("last_contact_at", &LeadRow::last_contact_at, base::OptionalTextForm{}),
       json_only_field("created_at", &LeadRow::created_at, base::TextForm{})}};
  return form;
}

std::expected<LeadRow, cloud::CloudError> insert_cloud_lead(const cloud::CloudSettings& settings,
                                                            std::string_view access_token,
                                                            const NewCloudLead& lead) {
  const Json arguments{{"p_platform", lead.platform},
                       {"p_platform_user_id", lead.platform_user_id},
                       {"p_display_name", lead.display_name},
                       {"p_source_content_id", or_null(lead.source_content_id)},
                       {"p_initial_score", lead.initial_score}};
  return cloud::call_organization_function(settings, access_token, "create_networking_lead",
                                           arguments, lead_row_form());
}

}  // namespace mirevast::networking
