#pragma once
// Creating a lead of the signed-in account's organisation through the hosted database
// function "create_networking_lead".

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/record_form.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/hosted_settings.hpp"

namespace mirevast::networking {

// One row of the hosted table "networking_leads".
struct LeadRow {
  std::string id;
  std::string platform;
  std::string platform_user_id;
  std::string display_name;
  std::string status;
  std::int64_t ai_score = 0;
  std::optional<std::string> source_content_id;
  std::optional<std::string> first_contact_at;
  std::optional<std::string> last_contact_at;
  std::string created_at;
};

const base::RecordForm<LeadRow>& lead_row_form();

struct NewCloudLead {
  std::string platform;
  std::string platform_user_id;
  std::string display_name;
  std::optional<std::string> source_content_id;
  std::int64_t initial_score = 0;
};

std::expected<LeadRow, cloud::CloudError> insert_cloud_lead(const cloud::CloudSettings& settings,
                                                            std::string_view access_token,
                                                            const NewCloudLead& lead);

}  // namespace mirevast::networking
