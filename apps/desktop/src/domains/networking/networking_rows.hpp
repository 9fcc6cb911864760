#pragma once
// The rows of the hosted networking tables as the backend sends them: snake_case members read
// by name (unknown ones skipped, an optional one missing or null alike, a member given twice
// refused), ids and times as texts, kept exactly as received. Towards the front end each is a
// camelCase object with every key present, null for an absent value.

#include <cstdint>
#include <optional>
#include <string>

#include "base/json.hpp"
#include "base/record_form.hpp"

namespace mirevast::networking {

// A row of "networking_leads".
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

// A row of "networking_outreach_templates". It reaches the front end and the agent as it is,
// without the default flag the local templates carry.
struct OutreachTemplateRow {
  std::string id;
  std::string name;
  std::string body;
  std::string created_at;
  std::string updated_at;
};

// A row of "networking_outreach_messages"; its status is the backend's word, unchecked.
struct OutreachMessageRow {
  std::string id;
  std::string lead_id;
  std::string template_id;
  std::string status;
  std::string drafted_text;
  std::optional<std::string> approved_at;
  std::optional<std::string> marked_sent_at;
  std::string created_at;
};

// A row of "networking_social_connections". `scope` is the permissions granted at the
// platform's sign-in; `last_error` a short tag such as "token_expired".
struct SocialConnectionRow {
  std::string id;
  std::string platform;
  std::string account_id;
  std::optional<std::string> account_name;
  std::optional<std::string> account_avatar_url;
  std::optional<std::int64_t> follower_count;
  std::string status;
  std::string scope;
  std::string connected_at;
  std::optional<std::string> last_synced_at;
  std::optional<std::string> last_error;
};

// The columns a read asks for, in the rows' order.
inline constexpr std::string_view kLeadColumns =
    "id,platform,platform_user_id,display_name,status,ai_score,source_content_id,"
    "first_contact_at,last_contact_at,created_at";
inline constexpr std::string_view kOutreachTemplateColumns = "id,name,body,created_at,updated_at";
inline constexpr std::string_view kOutreachMessageColumns =
    "id,lead_id,template_id,status,drafted_text,approved_at,marked_sent_at,created_at";
inline constexpr std::string_view kSocialConnectionColumns =
    "id,platform,account_id,account_name,account_avatar_url,follower_count,status,scope,"
    "connected_at,last_synced_at,last_error";

const base::RecordForm<LeadRow>& lead_row_form();
const base::RecordForm<OutreachTemplateRow>& outreach_template_row_form();
const base::RecordForm<OutreachMessageRow>& outreach_message_row_form();
const base::RecordForm<SocialConnectionRow>& social_connection_row_form();

// {"id", "platform", "platformUserId", "displayName", "status", "aiScore", "sourceContentId",
// "firstContactAt", "lastContactAt", "createdAt"}
Json cloud_lead_json(const LeadRow& row);
// The rows as the JSON text of a list of their cloud_lead_json objects, written straight out.
std::string cloud_leads_json_text(const std::vector<LeadRow>& rows);
// {"id", "name", "body", "createdAt", "updatedAt"}
Json cloud_outreach_template_json(const OutreachTemplateRow& row);
// {"id", "leadId", "templateId", "status", "draftedText", "approvedAt", "markedSentAt",
// "createdAt"}
Json cloud_outreach_message_json(const OutreachMessageRow& row);
// {"id", "platform", "accountId", "accountName", "accountAvatarUrl", "followerCount", "status",
// "scope", "connectedAt", "lastSyncedAt", "lastError"}
Json cloud_social_connection_json(const SocialConnectionRow& row);

}  // namespace mirevast::networking
