/*
 * Each hosted row type has a form that reads it from the backend's JSON and a writer that turns it
 * into the front end's object. The form pairs a snake_case member name with the struct field that
 * takes its value and says how that value is read; the writer names the same fields again in
 * camelCase. Nothing derives one from the other, so a new column goes into the struct, its column
 * list, its form and its writer. Leads have two writers, one building a Json value and one writing
 * text, which have to agree on keys and values.
 */
#include "domains/networking/networking_rows.hpp"

#include "base/json_text.hpp"

namespace mirevast::networking {

using base::json_only_field;

const base::RecordForm<LeadRow>& lead_row_form() {
  // Built on the first call and handed out by reference from then on. C++ guards the first use of
  // a local static against concurrent callers, and the reference stays good until the program
  // ends. The three forms below are kept the same way.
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

const base::RecordForm<OutreachTemplateRow>& outreach_template_row_form() {
  using Row = OutreachTemplateRow;
  // All five members are plain texts, so the struct has no absent state for any of them.
  static const base::RecordForm<Row> form{
      "OutreachTemplateRow",
      {json_only_field("id", &Row::id, base::TextForm{}),
       json_only_field("name", &Row::name, base::TextForm{}),
       json_only_field("body", &Row::body, base::TextForm{}),
       json_only_field("created_at", &Row::created_at, base::TextForm{}),
       json_only_field("updated_at", &Row::updated_at, base::TextForm{})}};
  return form;
}

const base::RecordForm<OutreachMessageRow>& outreach_message_row_form() {
  using Row = OutreachMessageRow;
  // The ids are texts here, where the local OutreachMessageRecord holds integers, so a hosted
  // lead_id cannot stand in for a local one.
  static const base::RecordForm<Row> form{
      "OutreachMessageRow",
      {json_only_field("id", &Row::id, base::TextForm{}),
       json_only_field("lead_id", &Row::lead_id, base::TextForm{}),
       json_only_field("template_id", &Row::template_id, base::TextForm{}),
       json_only_field("status", &Row::status, base::TextForm{}),
       json_only_field("drafted_text", &Row::drafted_text, base::TextForm{}),
       json_only_field("approved_at", &Row::approved_at, base::OptionalTextForm{}),
       json_only_field("marked_sent_at", &Row::marked_sent_at, base::OptionalTextForm{}),
       json_only_field("created_at", &Row::created_at, base::TextForm{})}};
  return form;
}

const base::RecordForm<SocialConnectionRow>& social_connection_row_form() {
  using Row = SocialConnectionRow;
  // follower_count is read as an optional number, which keeps a count of 0 apart from one that was
  // not sent: the first reaches the front end as 0, the second as null.
  static const base::RecordForm<Row> form{
      "SocialConnectionRow",
      {json_only_field("id", &Row::id, base::TextForm{}),
       json_only_field("platform", &Row::platform, base::TextForm{}),
       json_only_field("account_id", &Row::account_id, base::TextForm{}),
       json_only_field("account_name", &Row::account_name, base::OptionalTextForm{}),
       json_only_field("account_avatar_url", &Row::account_avatar_url, base::OptionalTextForm{}),
       json_only_field("follower_count", &Row::follower_count, base::OptionalInt64Form{}),
       json_only_field("status", &Row::status, base::TextForm{}),
       json_only_field("scope", &Row::scope, base::TextForm{}),
       json_only_field("connected_at", &Row::connected_at, base::TextForm{}),
       json_only_field("last_synced_at", &Row::last_synced_at, base::OptionalTextForm{}),
       json_only_field("last_error", &Row::last_error, base::OptionalTextForm{})}};
  return form;
}

Json cloud_lead_json(const LeadRow& row) {
  // The optional fields go through or_null so that the object keeps all ten keys: a lead without a
  // first contact still has "firstContactAt", with null.
  return Json{{"id", row.id},
              {"platform", row.platform},
              {"platformUserId", row.platform_user_id},
              {"displayName", row.display_name},
              {"status", row.status},
              {"aiScore", row.ai_score},
              {"sourceContentId", or_null(row.source_content_id)},
              {"firstContactAt", or_null(row.first_contact_at)},
              {"lastContactAt", or_null(row.last_contact_at)},
              {"createdAt", row.created_at}};
}

// Writes the text directly, with no Json value per lead in between. A key added to cloud_lead_json
// has to be added here by hand as well.
std::string cloud_leads_json_text(const std::vector<LeadRow>& rows) {
  constexpr std::size_t kLeadBytes = 256;
  return base::json_array_text(rows, kLeadBytes, [](std::string& out, const LeadRow& row) {
    // The keys are fixed ASCII that needs no escaping. Text values go through append_json_string,
    // since a quote or backslash in a display name would otherwise break the text. From the second
    // key on, the literal brings its own leading comma, so a lead begins {"id":"7","platform": and
    // no comma can trail.
    out += "{\"id\":";
    base::append_json_string(out, row.id);
    out += ",\"platform\":";
    base::append_json_string(out, row.platform);
    out += ",\"platformUserId\":";
    base::append_json_string(out, row.platform_user_id);
    out += ",\"displayName\":";
    base::append_json_string(out, row.display_name);
    out += ",\"status\":";
    base::append_json_string(out, row.status);
    out += ",\"aiScore\":";
    base::append_json_integer(out, row.ai_score);
    out += ",\"sourceContentId\":";
    base::append_json_or_null(out, row.source_content_id);
    out += ",\"firstContactAt\":";
    base::append_json_or_null(out, row.first_contact_at);
    out += ",\"lastContactAt\":";
    base::append_json_or_null(out, row.last_contact_at);
    out += ",\"createdAt\":";
    base::append_json_string(out, row.created_at);
    // Only the object is closed here; the commas between leads and the list's brackets come from
    // json_array_text.
    out += '}';
  });
}

Json cloud_outreach_template_json(const OutreachTemplateRow& row) {
  return Json{{"id", row.id},
              {"name", row.name},
              {"body", row.body},
              {"createdAt", row.created_at},
              {"updatedAt", row.updated_at}};
}

Json cloud_outreach_message_json(const OutreachMessageRow& row) {
  return Json{{"id", row.id},
              {"leadId", row.lead_id},
              {"templateId", row.template_id},
              {"status", row.status},
              {"draftedText", row.drafted_text},
              {"approvedAt", or_null(row.approved_at)},
              {"markedSentAt", or_null(row.marked_sent_at)},
              {"createdAt", row.created_at}};
}

Json cloud_social_connection_json(const SocialConnectionRow& row) {
  return Json{{"id", row.id},
              {"platform", row.platform},
              {"accountId", row.account_id},
              {"accountName", or_null(row.account_name)},
              {"accountAvatarUrl", or_null(row.account_avatar_url)},
              {"followerCount", or_null(row.follower_count)},
              {"status", row.status},
              {"scope", row.scope},
              {"connectedAt", row.connected_at},
              {"lastSyncedAt", or_null(row.last_synced_at)},
              {"lastError", or_null(row.last_error)}};
}

}  // namespace mirevast::networking
