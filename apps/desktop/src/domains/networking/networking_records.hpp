#pragma once
// The three local networking records as the tables hold them: a lead (a person on a platform),
// an outreach template and an outreach message drafted from one for one lead. Each is read from
// a "SELECT *" row by column name, whole or not at all, and reaches the front end as a camelCase
// object with every key present. The row's scope says whose it is; no record carries it.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "base/json.hpp"
#include "db/db_error.hpp"
#include "db/typed_columns.hpp"

namespace mirevast::networking {

struct LeadRecord {
  std::int64_t id = 0;
  std::int64_t organization_id = 0;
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

struct OutreachTemplateRecord {
  std::int64_t id = 0;
  std::int64_t organization_id = 0;
  std::string name;
  std::string body;
  bool is_default = false;  // any stored value but 0
  std::string created_at;
  std::string updated_at;
};

struct OutreachMessageRecord {
  std::int64_t id = 0;
  std::int64_t organization_id = 0;
  std::int64_t lead_id = 0;
  std::int64_t template_id = 0;
  std::string status;
  std::string drafted_text;
  std::optional<std::string> approved_at;
  std::optional<std::string> marked_sent_at;
  std::string created_at;
};

std::expected<LeadRecord, db::DbError> read_lead_row(const db::TypedColumns& row);
std::expected<OutreachTemplateRecord, db::DbError> read_outreach_template_row(
    const db::TypedColumns& row);
std::expected<OutreachMessageRecord, db::DbError> read_outreach_message_row(
    const db::TypedColumns& row);

// {"id", "organizationId", "platform", "platformUserId", "displayName", "status", "aiScore",
// "sourceContentId", "firstContactAt", "lastContactAt", "createdAt"}
Json lead_json(const LeadRecord& lead);
// {"id", "organizationId", "name", "body", "isDefault", "createdAt", "updatedAt"}
Json outreach_template_json(const OutreachTemplateRecord& outreach_template);
// {"id", "organizationId", "leadId", "templateId", "status", "draftedText", "approvedAt",
// "markedSentAt", "createdAt"}
Json outreach_message_json(const OutreachMessageRecord& message);

}  // namespace mirevast::networking
