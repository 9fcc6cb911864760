#include "domains/networking/networking_records.hpp"

#include "base/try.hpp"

namespace mirevast::networking {

std::expected<LeadRecord, db::DbError> read_lead_row(const db::TypedColumns& row) {
  LeadRecord lead;
  MIREVAST_TRY(lead.id, row.integer("id"));
  MIREVAST_TRY(lead.organization_id, row.integer("organization_id"));
  MIREVAST_TRY(lead.platform, row.text("platform"));
  MIREVAST_TRY(lead.platform_user_id, row.text("platform_user_id"));
  MIREVAST_TRY(lead.display_name, row.text("display_name"));
  MIREVAST_TRY(lead.status, row.text("status"));
  MIREVAST_TRY(lead.ai_score, row.integer("ai_score"));
  MIREVAST_TRY(lead.source_content_id, row.optional_text("source_content_id"));
  MIREVAST_TRY(lead.first_contact_at, row.optional_text("first_contact_at"));
  MIREVAST_TRY(lead.last_contact_at, row.optional_text("last_contact_at"));
  MIREVAST_TRY(lead.created_at, row.text("created_at"));
  return lead;
}

std::expected<OutreachTemplateRecord, db::DbError> read_outreach_template_row(
    const db::TypedColumns& row) {
  OutreachTemplateRecord read;
  MIREVAST_TRY(read.id, row.integer("id"));
  MIREVAST_TRY(read.organization_id, row.integer("organization_id"));
  MIREVAST_TRY(read.name, row.text("name"));
  MIREVAST_TRY(read.body, row.text("body"));
  MIREVAST_TRY(read.created_at, row.text("created_at"));
  MIREVAST_TRY(read.updated_at, row.text("updated_at"));
  MIREVAST_TRY(const std::int64_t is_default, row.integer("is_default"));
  read.is_default = is_default != 0;
  return read;
}

std::expected<OutreachMessageRecord, db::DbError> read_outreach_message_row(
    const db::TypedColumns& row) {
  OutreachMessageRecord message;
  MIREVAST_TRY(message.id, row.integer("id"));
  MIREVAST_TRY(message.organization_id, row.integer("organization_id"));
  MIREVAST_TRY(message.lead_id, row.integer("lead_id"));
  MIREVAST_TRY(message.template_id, row.integer("template_id"));
  MIREVAST_TRY(message.status, row.text("status"));
  MIREVAST_TRY(message.drafted_text, row.text("drafted_text"));
  MIREVAST_TRY(message.approved_at, row.optional_text("approved_at"));
  MIREVAST_TRY(message.marked_sent_at, row.optional_text("marked_sent_at"));
  MIREVAST_TRY(message.created_at, row.text("created_at"));
  return message;
}

Json lead_json(const LeadRecord& lead) {
  return Json{{"id", lead.id},
              {"organizationId", lead.organization_id},
              {"platform", lead.platform},
              {"platformUserId", lead.platform_user_id},
              {"displayName", lead.display_name},
              {"status", lead.status},
              {"aiScore", lead.ai_score},
              {"sourceContentId", or_null(lead.source_content_id)},
              {"firstContactAt", or_null(lead.first_contact_at)},
              {"lastContactAt", or_null(lead.last_contact_at)},
              {"createdAt", lead.created_at}};
}

Json outreach_template_json(const OutreachTemplateRecord& outreach_template) {
  return Json{{"id", outreach_template.id},
              {"organizationId", outreach_template.organization_id},
              {"name", outreach_template.name},
              {"body", outreach_template.body},
              {"isDefault", outreach_template.is_default},
              {"createdAt", outreach_template.created_at},
              {"updatedAt", outreach_template.updated_at}};
}

Json outreach_message_json(const OutreachMessageRecord& message) {
  return Json{{"id", message.id},
              {"organizationId", message.organization_id},
              {"leadId", message.lead_id},
              {"templateId", message.template_id},
              {"status", message.status},
              {"draftedText", message.drafted_text},
              {"approvedAt", or_null(message.approved_at)},
              {"markedSentAt", or_null(message.marked_sent_at)},
              {"createdAt", message.created_at}};
}

}  // namespace mirevast::networking
