#pragma once
// The SQL of the local networking tables (leads, outreach_templates, outreach_messages). Every
// statement names the account's scope: one by id filters on id and scope, the others on the
// local organisation and scope, and an inserted row carries both. Rows of the scope
// "unattributed" thus reach no account. None of these opens a transaction: a command that needs
// several of them together runs them inside one.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/list_window.hpp"
#include "db/db_error.hpp"
#include "domains/networking/networking_records.hpp"

namespace mirevast::networking {

// --- Leads ---

// Highest ai_score first, then the newest, then the lowest id; of one status when one is given
// (compared exactly, so an unknown or empty status matches none).
std::expected<std::vector<LeadRecord>, db::DbError> load_leads(
    sqlite3* db, std::int64_t organization_id, std::string_view scope,
    std::optional<std::string_view> status = std::nullopt);

// The same leads as the JSON text of the list of their lead_json objects, written straight
// from the rows: the whole list is tens of thousands of leads.
std::expected<std::string, db::DbError> leads_json_text(
    sqlite3* db, std::int64_t organization_id, std::string_view scope,
    std::optional<std::string_view> status = std::nullopt);

// A page of the same list (one read of the database), with the number of leads it is cut from.
std::expected<base::ListPageText, db::DbError> leads_page_text(
    sqlite3* db, std::string_view scope, std::optional<std::string_view> status,
    const base::ListWindow& window);

// Row-not-found for a lead of another scope, as for one that does not exist.
std::expected<LeadRecord, db::DbError> get_lead(sqlite3* db, std::int64_t id,
                                                std::string_view scope);

// The account's lead of this platform user, compared exactly.
std::expected<std::optional<LeadRecord>, db::DbError> find_lead(sqlite3* db, std::string_view scope,
                                                                std::string_view platform,
                                                                std::string_view platform_user_id);

struct NewLead {
  std::string platform;
  std::string platform_user_id;
  std::string display_name;
  std::optional<std::string> source_content_id;
};

// The new id. The key (organisation, platform, user id) is unique on the device, so a platform
// user another account holds fails as a unique violation.
std::expected<std::int64_t, db::DbError> insert_lead(sqlite3* db, std::string_view scope,
                                                     const NewLead& lead);

// The leads holding the query in their display name, user id, platform or status, in the order
// of load_leads, as leads_json_text writes them. The match is SQL LIKE: case-blind for A to Z
// only; "%", "_" and "\" in the query match only themselves. A query of three characters or
// more is looked up in the trigram index of those columns (migration 82) and LIKE decides among
// the leads it finds; a shorter one is compared with every lead of the account.
std::expected<std::string, db::DbError> matching_leads_json_text(sqlite3* db,
                                                                 std::string_view scope,
                                                                 std::string_view query);

// A page of those, with the number of leads holding the query.
std::expected<base::ListPageText, db::DbError> matching_leads_page_text(
    sqlite3* db, std::string_view scope, std::string_view query, const base::ListWindow& window);

// Row-not-found when no row changed; the unique key's refusal as it comes.
std::expected<void, db::DbError> set_lead_score(sqlite3* db, std::int64_t id,
                                                std::string_view scope, std::int64_t score);
std::expected<void, db::DbError> set_lead_status(sqlite3* db, std::int64_t id,
                                                 std::string_view scope, std::string_view status);
std::expected<void, db::DbError> set_lead_identity(sqlite3* db, std::int64_t id,
                                                   std::string_view scope,
                                                   std::string_view platform,
                                                   std::string_view platform_user_id,
                                                   std::string_view display_name);
// Its outreach messages go with it.
std::expected<void, db::DbError> delete_lead_row(sqlite3* db, std::int64_t id,
                                                 std::string_view scope);

// A message to the lead was sent by hand: the first contact time is kept once set, the last one
// moves, and a "new" lead becomes "contacted" with `contacted_score`.
std::expected<void, db::DbError> record_lead_contact(sqlite3* db, std::int64_t lead_id,
                                                     std::string_view scope,
                                                     std::int64_t contacted_score);

// --- Outreach templates ---

std::expected<OutreachTemplateRecord, db::DbError> get_outreach_template(sqlite3* db,
                                                                         std::int64_t id,
                                                                         std::string_view scope);

// Oldest first.
std::expected<std::vector<OutreachTemplateRecord>, db::DbError> account_templates(
    sqlite3* db, std::string_view scope);

// Never the default; the new id.
std::expected<std::int64_t, db::DbError> insert_outreach_template(sqlite3* db,
                                                                  std::string_view scope,
                                                                  std::string_view name,
                                                                  std::string_view body);

// Name, body and the time of the change; the default flag stays.
std::expected<void, db::DbError> rewrite_outreach_template(sqlite3* db, std::int64_t id,
                                                           std::string_view scope,
                                                           std::string_view name,
                                                           std::string_view body);

// The body and the time of the change, whether or not the row is there.
std::expected<void, db::DbError> set_outreach_template_body(sqlite3* db, std::int64_t id,
                                                            std::string_view scope,
                                                            std::string_view body);

// The account's default template. Without one, its oldest template (by creation, then id)
// becomes the default, keeping its own name and body; without any, a new default is made from
// `name` and `body`. A default made meanwhile by another connection is answered, not refused.
std::expected<OutreachTemplateRecord, db::DbError> get_or_create_default_template(
    sqlite3* db, std::string_view scope, std::string_view name, std::string_view body);

// --- Outreach messages ---

std::expected<OutreachMessageRecord, db::DbError> get_outreach_message(sqlite3* db, std::int64_t id,
                                                                       std::string_view scope);

// Oldest first.
std::expected<std::vector<OutreachMessageRecord>, db::DbError> list_outreach_messages(
    sqlite3* db, std::int64_t lead_id, std::string_view scope);

struct NewDraft {
  std::int64_t lead_id = 0;
  std::int64_t template_id = 0;
  std::string drafted_text;
};

// The new "drafted" message's id; none, with nothing written, unless the lead and the template
// are the account's and none of their messages has left "drafted".
std::expected<std::optional<std::int64_t>, db::DbError> insert_draft_message(sqlite3* db,
                                                                             std::string_view scope,
                                                                             const NewDraft& draft);

// Whether a message of the lead and template is approved, sent or skipped.
std::expected<bool, db::DbError> has_undrafted_message(sqlite3* db, std::string_view scope,
                                                       std::int64_t lead_id,
                                                       std::int64_t template_id);

// The statuses a message is moved to; each may follow any other.
enum class MessageStep {
  approve,    // "approved", approved_at now
  mark_sent,  // "sent_manually", marked_sent_at now
  skip,       // "skipped", both times kept
};

// Row-not-found when the account has no such message.
std::expected<void, db::DbError> move_outreach_message(sqlite3* db, std::int64_t id,
                                                       std::string_view scope, MessageStep step);

}  // namespace mirevast::networking
