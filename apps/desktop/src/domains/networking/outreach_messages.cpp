/*
 * Each command resolves the account scope, then a connection, and passes both to its store calls;
 * a failed step ends the command there through MIREVAST_TRY. Drafting, approving and marking as
 * sent run their store calls inside in_transaction, so an error from any of them rolls back the
 * whole unit. Approving and marking as sent then write an audit entry on the same connection,
 * after the commit.
 */
#include "domains/networking/outreach_messages.hpp"

#include "base/try.hpp"
#include "domains/audit/audit_log.hpp"
#include "domains/networking/draft_text.hpp"
#include "domains/networking/lead_status.hpp"
#include "domains/networking/networking_access.hpp"
#include "domains/networking/networking_store.hpp"
#include "domains/networking/networking_transaction.hpp"

namespace mirevast::networking {

namespace {

constexpr std::string_view kMessageEntity = "outreach_message";

// Expects to run inside the caller's transaction, so that the lead and template the text is
// composed from, the insert and the follow-up check belong to one unit. Both records are read
// first because the text needs them; a failed read ends the work before anything is written.
std::expected<OutreachMessageRecord, NetworkingError> draft(sqlite3* db, std::string_view scope,
                                                            std::int64_t lead_id,
                                                            std::int64_t template_id) {
  MIREVAST_TRY(const LeadRecord lead, from_result(get_lead(db, lead_id, scope)));
  MIREVAST_TRY(const OutreachTemplateRecord chosen,
               from_result(get_outreach_template(db, template_id, scope)));
  const NewDraft message{
      lead_id, template_id,
      compose_draft_text(chosen.body, lead.display_name, lead.platform_user_id, lead.platform)};
  MIREVAST_TRY(const auto id, from_result(insert_draft_message(db, scope, message)));
  // No id means the insert reported no error but gave no row either, so a second query finds the
  // reason. If the lead already has an approved message from this template, the answer is
  // already_messaged; without such a message it is row not found.
  if (!id) {
    MIREVAST_TRY(const bool messaged,
                 from_result(has_undrafted_message(db, scope, lead_id, template_id)));
    if (messaged) {
      return std::unexpected(networking_error(NetworkingError::Kind::already_messaged));
    }
    return std::unexpected(networking_error(db::row_not_found_error()));
  }
  return from_result(get_outreach_message(db, *id, scope));
}

// The message is read first for its lead_id, which the contact record needs. The step and the
// contact must stay in one transaction: if recording the contact fails, the message's step is
// undone with it.
std::expected<OutreachMessageRecord, NetworkingError> mark_sent(sqlite3* db, std::string_view scope,
                                                                std::int64_t id) {
  MIREVAST_TRY(const OutreachMessageRecord message,
               from_result(get_outreach_message(db, id, scope)));
  MIREVAST_TRY(from_result(move_outreach_message(db, id, scope, MessageStep::mark_sent)));
  MIREVAST_TRY(
      from_result(record_lead_contact(db, message.lead_id, scope, contacted_lead_score())));
  // Read again, since `message` still holds the row as it was before the step.
  return from_result(get_outreach_message(db, id, scope));
}

}  // namespace

std::expected<OutreachMessageRecord, NetworkingError> draft_outreach_message(
    runtime::AppState& state, std::int64_t lead_id, std::int64_t template_id) {
  MIREVAST_TRY(const std::string scope, writing_scope(state));
  MIREVAST_TRY(auto connection, connection_of(state));
  sqlite3* const db = connection.get();
  return in_transaction(db, [&] { return draft(db, scope, lead_id, template_id); });
}

std::expected<OutreachMessageRecord, NetworkingError> approve_outreach_message(
    runtime::AppState& state, std::int64_t id) {
  MIREVAST_TRY(const std::string scope, writing_scope(state));
  MIREVAST_TRY(auto connection, connection_of(state));
  sqlite3* const db = connection.get();
  MIREVAST_TRY(
      OutreachMessageRecord approved,
      in_transaction(db, [&]() -> std::expected<OutreachMessageRecord, NetworkingError> {
        // The move yields no record, so the row is read back before the commit and is the one this
        // step left.
        MIREVAST_TRY(from_result(move_outreach_message(db, id, scope, MessageStep::approve)));
        return from_result(get_outreach_message(db, id, scope));
      }));
  // Reached only once the commit has succeeded; a refused or rolled back approval has already
  // returned above and leaves no entry.
  audit::audit_committed_write(db, "outreach_message_approved", kMessageEntity, id, std::nullopt);
  return approved;
}

std::expected<OutreachMessageRecord, NetworkingError> mark_outreach_sent(runtime::AppState& state,
                                                                         std::int64_t id) {
  MIREVAST_TRY(const std::string scope, writing_scope(state));
  MIREVAST_TRY(auto connection, connection_of(state));
  sqlite3* const db = connection.get();
  MIREVAST_TRY(OutreachMessageRecord sent,
               in_transaction(db, [&] { return mark_sent(db, scope, id); }));
  audit::audit_committed_write(db, "outreach_message_marked_sent", kMessageEntity, id,
                               std::nullopt);
  return sent;
}

std::expected<void, NetworkingError> skip_outreach_message(runtime::AppState& state,
                                                           std::int64_t id) {
  MIREVAST_TRY(const std::string scope, writing_scope(state));
  MIREVAST_TRY(auto connection, connection_of(state));
  // One store call with nothing to read back, so it runs without in_transaction.
  return from_result(move_outreach_message(connection.get(), id, scope, MessageStep::skip));
}

std::expected<std::vector<OutreachMessageRecord>, NetworkingError> list_outreach_messages_for_lead(
    runtime::AppState& state, std::int64_t lead_id) {
  MIREVAST_TRY(const std::string scope, reading_scope(state));
  MIREVAST_TRY(auto connection, connection_of(state));
  return from_result(list_outreach_messages(connection.get(), lead_id, scope));
}

}  // namespace mirevast::networking
