/*
 * Stores leads, outreach templates and messages per organisation and answers the functions that
 * work on them. The lead and message functions stand in one table and run through
 * serve_organization_functions, which checks arguments and membership before a handler sees the
 * body; the two default-template functions are registered directly and make the same kind of
 * checks in refusal_of. A message starts as drafted and is then approved, marked sent or skipped,
 * and marking it sent also updates its lead.
 */
#include "support/hosted/networking_functions.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/organization_functions.hpp"
#include "support/hosted/random_text.hpp"
#include "support/hosted/rpc_checks.hpp"

namespace mirevast::testing {

namespace {

// Two constraints carry logic used below. The UNIQUE key on networking_leads is the conflict
// target create_lead names, so the two must change together. The partial unique index covers only
// rows with is_default = 1, so an organisation can have many other templates but a single default.
constexpr std::string_view kNetworkingSchema = R"sql(
CREATE TABLE IF NOT EXISTS networking_leads (
  id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  platform TEXT NOT NULL,
  platform_user_id TEXT NOT NULL,
  display_name TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'new',
  ai_score INTEGER NOT NULL DEFAULT 0,
  source_content_id TEXT,
  first_contact_at TEXT,
  last_contact_at TEXT,
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
  UNIQUE (organization_id, platform, platform_user_id)
);
-- As the service's own tables are, indexed for the order its lists are read in.
CREATE INDEX IF NOT EXISTS networking_leads_by_rank ON networking_leads (organization_id, ai_score DESC, created_at DESC, id);
CREATE TABLE IF NOT EXISTS networking_outreach_templates (
  id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  name TEXT NOT NULL,
  body TEXT NOT NULL,
  is_default INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
  updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);
CREATE UNIQUE INDEX IF NOT EXISTS networking_outreach_templates_one_default
  ON networking_outreach_templates (organization_id) WHERE is_default = 1;
CREATE TABLE IF NOT EXISTS networking_outreach_messages (
  id TEXT PRIMARY KEY,
  organization_id TEXT NOT NULL REFERENCES organizations (id),
  lead_id TEXT NOT NULL REFERENCES networking_leads (id) ON DELETE CASCADE,
  template_id TEXT NOT NULL REFERENCES networking_outreach_templates (id),
  status TEXT NOT NULL DEFAULT 'drafted',
  drafted_text TEXT NOT NULL,
  approved_at TEXT,
  marked_sent_at TEXT,
  created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);
)sql";

// SQL text, to be joined into a statement so that the database evaluates it; bound as a parameter
// it would be stored as these very characters. It matches the created_at defaults, so all stamps
// share one format and sort correctly as text.
constexpr std::string_view kNow = "strftime('%Y-%m-%dT%H:%M:%fZ', 'now')";
// The status column has no CHECK, so update_lead_status relies on this list to keep other words
// out. "new" and "contacted" also appear in the SQL of mark_message_sent, and "new" is the
// column's default.
constexpr std::string_view kLeadStatuses[] = {"new",       "review",    "contacted", "replied",
                                              "follow_up", "converted", "archived"};
// A "new" lead written to by hand: engaged and contacted.
constexpr std::int64_t kContactedScore = 25;

using hosted::ArgumentType;

// The organisation's row of that id, null when it has none.
Json organization_row(HostedBackend& backend, std::string_view table,
                      const std::string& organization, const Json& id) {
  // The table name is joined into the SQL and must be a constant of this code, never request text.
  // With the organisation in the condition, another organisation's row looks the same as a missing
  // one.
  const Json rows =
      backend.query("SELECT * FROM " + std::string(table) + " WHERE id = ? AND organization_id = ?",
                    {id, organization});
  return rows.empty() ? Json(nullptr) : rows.at(0);
}

// For a missing row: not_found("lead") says "lead not found". The code P0002 sets it apart from
// the 404 for an unknown function.
HostedReply not_found(std::string_view what) {
  return hosted::rpc_refusal(404, "P0002", std::string(what) + " not found");
}

// Looks up by id alone, so callers first make sure that the row is the organisation's or insert it
// themselves.
HostedReply row_reply(HostedBackend& backend, std::string_view table, const Json& id) {
  return {200, hosted::row_by_id(backend, table, id).dump()};
}

// The organisation's existing lead of the platform user is answered as it is, so that a retry
// makes no second one.
HostedReply create_lead(HostedBackend& backend, const std::string& organization, const Json& body) {
  // On a conflict nothing is written, not even the new score: a lead stored with 40 and sent again
  // with 80 stays at 40.
  backend.query(
      "INSERT INTO networking_leads (id, organization_id, platform, platform_user_id, "
      "display_name, source_content_id, ai_score) VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT "
      "(organization_id, platform, platform_user_id) DO NOTHING",
      {hosted::random_uuid(), organization, body["p_platform"], body["p_platform_user_id"],
       body["p_display_name"], body["p_source_content_id"], body["p_initial_score"]});
  // Read back by the unique key and not by the new UUID, which is in no row when the lead already
  // existed.
  return {200,
          backend
              .query("SELECT * FROM networking_leads WHERE organization_id = ? AND platform = ? "
                     "AND platform_user_id = ?",
                     {organization, body["p_platform"], body["p_platform_user_id"]})
              .at(0)
              .dump()};
}

HostedReply update_lead_status(HostedBackend& backend, const std::string& organization,
                               const Json& body) {
  const auto status = body["p_status"].get<std::string>();
  // Checked before the lead is looked up, so a wrong status gets 400 even when the lead does not
  // exist.
  if (std::ranges::find(kLeadStatuses, status) == std::end(kLeadStatuses)) {
    return hosted::rpc_refusal(400, "22023", "invalid lead status");
  }
  if (organization_row(backend, "networking_leads", organization, body["p_lead_id"]).is_null()) {
    return not_found("lead");
  }
  // A null p_new_score makes COALESCE fall back to the stored score, while 0 is a value and is
  // written. The id alone is enough here because the lookup above has tied the lead to the
  // organisation.
  backend.query(
      "UPDATE networking_leads SET status = ?, ai_score = COALESCE(?, ai_score) WHERE id = ?",
      {body["p_status"], body["p_new_score"], body["p_lead_id"]});
  return row_reply(backend, "networking_leads", body["p_lead_id"]);
}

// Lead and template must both be the organisation's; once a message of the two was approved,
// sent or skipped, no further one is drafted.
HostedReply create_draft(HostedBackend& backend, const std::string& organization,
                         const Json& body) {
  if (organization_row(backend, "networking_leads", organization, body["p_lead_id"]).is_null()) {
    return not_found("lead");
  }
  if (organization_row(backend, "networking_outreach_templates", organization,
                       body["p_template_id"])
          .is_null()) {
    return not_found("template");
  }
  // Messages still in "drafted" do not count, so a lead and template can collect several drafts
  // until one of them moves on.
  const Json handled = backend.query(
      "SELECT id FROM networking_outreach_messages WHERE lead_id = ? AND template_id = ? AND "
      "status != 'drafted'",
      {body["p_lead_id"], body["p_template_id"]});
  if (!handled.empty()) {
    return hosted::rpc_refusal(409, "23505", "a message of this lead and template was handled");
  }
  // Made here and not by the database, so that the reply can read back exactly this row.
  const std::string id = hosted::random_uuid();
  backend.query(
      "INSERT INTO networking_outreach_messages (id, organization_id, lead_id, template_id, "
      "drafted_text) VALUES (?, ?, ?, ?, ?)",
      {id, organization, body["p_lead_id"], body["p_template_id"], body["p_drafted_text"]});
  return row_reply(backend, "networking_outreach_messages", id);
}

// The message moved by `assignments` ("status = …, …"), when it is the organisation's.
HostedReply move_message(HostedBackend& backend, const std::string& organization, const Json& body,
                         const std::string& assignments) {
  // The lookup supplies the organisation check for approving, marking sent and skipping alike; the
  // UPDATE below goes by id only. The assignments become part of the SQL text, so callers pass
  // constants, never a value from the body.
  const Json message =
      organization_row(backend, "networking_outreach_messages", organization, body["p_message_id"]);
  if (message.is_null()) {
    return not_found("message");
  }
  backend.query("UPDATE networking_outreach_messages SET " + assignments + " WHERE id = ?",
                {body["p_message_id"]});
  return row_reply(backend, "networking_outreach_messages", body["p_message_id"]);
}

HostedReply approve_message(HostedBackend& backend, const std::string& organization,
                            const Json& body) {
  return move_message(backend, organization, body,
                      "status = 'approved', approved_at = " + std::string(kNow));
}

// Also the contact on the lead: a "new" one becomes "contacted".
HostedReply mark_message_sent(HostedBackend& backend, const std::string& organization,
                              const Json& body) {
  // The message moves first. If it is not the organisation's, the reply is the 404 and no lead is
  // touched.
  HostedReply reply =
      move_message(backend, organization, body,
                   "status = 'sent_manually', marked_sent_at = " + std::string(kNow));
  if (reply.status != 200) {
    return reply;
  }
  // The request names only the message, so the lead comes from the message row just answered.
  const Json lead_id = Json::parse(reply.body)["lead_id"];
  // SQLite evaluates every right-hand side against the row as it was, so both CASEs see the old
  // status whatever their order. A "new" lead with score 60 becomes "contacted" with 25; a
  // "replied" lead with 60 keeps both. first_contact_at is set once, last_contact_at on each call.
  backend.query("UPDATE networking_leads SET first_contact_at = COALESCE(first_contact_at, " +
                    std::string(kNow) + "), last_contact_at = " + std::string(kNow) +
                    ", ai_score = CASE WHEN status = 'new' THEN ? ELSE ai_score END, status = "
                    "CASE WHEN status = 'new' THEN 'contacted' ELSE status END WHERE id = ?",
                {kContactedScore, lead_id});
  // Still the message row; the changed lead is not part of the answer.
  return reply;
}

// The table has no column for the time of skipping, so only the status changes.
HostedReply skip_message(HostedBackend& backend, const std::string& organization,
                         const Json& body) {
  return move_message(backend, organization, body, "status = 'skipped'");
}

// A trailing true lets an argument be null, but its key must still be in the body. org_id is not
// listed, since serve_organization_functions requires it for each function. The list is static
// because the handlers registered there refer to its entries.
const std::vector<hosted::OrganizationFunction>& networking_function_table() {
  static const std::vector<hosted::OrganizationFunction> all{
      {"create_networking_lead",
       {{"p_platform", ArgumentType::text},
        {"p_platform_user_id", ArgumentType::text},
        {"p_display_name", ArgumentType::text},
        {"p_source_content_id", ArgumentType::text, true},
        {"p_initial_score", ArgumentType::integer}},
       create_lead},
      {"update_networking_lead_status",
       {{"p_lead_id", ArgumentType::text},
        {"p_status", ArgumentType::text},
        {"p_new_score", ArgumentType::integer, true}},
       update_lead_status},
      {"create_networking_draft_message",
       {{"p_lead_id", ArgumentType::text},
        {"p_template_id", ArgumentType::text},
        {"p_drafted_text", ArgumentType::text}},
       create_draft},
      {"approve_networking_outreach_message",
       {{"p_message_id", ArgumentType::text}},
       approve_message},
      {"mark_networking_outreach_sent", {{"p_message_id", ArgumentType::text}}, mark_message_sent},
      {"skip_networking_outreach_message", {{"p_message_id", ArgumentType::text}}, skip_message},
  };
  return all;
}

// Used by save_default, whose call carries no name. An existing default keeps its own name,
// because that function updates only the body and the time.
constexpr std::string_view kDefaultName = "Outreach";

// The organisation's default, made from the name and body when it has none; one statement, so
// two callers at once make one.
Json default_row(HostedBackend& backend, const std::string& organization, const Json& name,
                 const Json& body) {
  // The organisation is bound twice, once for the new row and once for the NOT EXISTS test. When a
  // default exists the SELECT yields no row, and the given name and body are ignored.
  backend.query(
      "INSERT INTO networking_outreach_templates (id, organization_id, name, body, is_default) "
      "SELECT ?, ?, ?, ?, 1 WHERE NOT EXISTS (SELECT 1 FROM networking_outreach_templates WHERE "
      "organization_id = ? AND is_default = 1)",
      {hosted::random_uuid(), organization, name, body, organization});
  // One row is certain here: either the default was there before or the statement above has made
  // it.
  return backend
      .query(
          "SELECT * FROM networking_outreach_templates WHERE organization_id = ? AND is_default = "
          "1",
          {organization})
      .at(0);
}

// The organisation of a call with exactly these arguments that the caller belongs to; else the
// answer the service gives.
std::optional<HostedReply> refusal_of(const HostedCall& call, std::string_view function,
                                      std::initializer_list<std::string_view> arguments) {
  // Must come first, as the membership check reads org_id as a string. Unlike the parameter lists
  // of the function table, the arguments given here include org_id itself. An empty result means
  // the call may go on.
  if (!hosted::takes_text_arguments(call.body, arguments)) {
    return hosted::unknown_function(function);
  }
  if (!hosted::is_member_of(call, call.body["org_id"].get<std::string>())) {
    return hosted::rpc_refusal(403, "42501", "not a member of this organization");
  }
  return std::nullopt;
}

HostedReply get_or_create_default(HostedBackend& backend, const HostedCall& call) {
  constexpr std::string_view kName = "get_or_create_default_outreach_template";
  if (auto refused = refusal_of(call, kName, {"org_id", "p_fallback_name", "p_fallback_body"})) {
    return *refused;
  }
  return {200, default_row(backend, call.body["org_id"].get<std::string>(),
                           call.body["p_fallback_name"], call.body["p_fallback_body"])
                   .dump()};
}

HostedReply save_default(HostedBackend& backend, const HostedCall& call) {
  constexpr std::string_view kName = "save_default_outreach_template";
  if (auto refused = refusal_of(call, kName, {"org_id", "p_body"})) {
    return *refused;
  }
  const std::string organization = call.body["org_id"].get<std::string>();
  // Without a default this inserts one that already has the new body, and the UPDATE below writes
  // the same text again. With one, it returns the old row, whose id the UPDATE needs.
  const Json row = default_row(backend, organization, kDefaultName, call.body["p_body"]);
  backend.query(
      "UPDATE networking_outreach_templates SET body = ?, updated_at = strftime('%Y-%m-%dT%H:%M:"
      "%fZ', 'now') WHERE id = ?",
      {call.body["p_body"], row["id"]});
  return {200,
          backend.query("SELECT * FROM networking_outreach_templates WHERE id = ?", {row["id"]})
              .dump()};
}

}  // namespace

void create_networking_tables(HostedBackend& backend) {
  backend.execute(kNetworkingSchema);
}

void serve_networking(HostedBackend& backend, DefaultTemplateFunctions functions) {
  create_networking_tables(backend);
  hosted::serve_organization_functions(backend, networking_function_table());
  // The two names stay unregistered, as on a backend that has never heard of them; the tables and
  // the other functions are served all the same.
  if (functions == DefaultTemplateFunctions::left_out) {
    return;
  }
  backend.on_rpc("get_or_create_default_outreach_template", [&backend](const HostedCall& call) {
    return get_or_create_default(backend, call);
  });
  backend.on_rpc("save_default_outreach_template",
                 [&backend](const HostedCall& call) { return save_default(backend, call); });
}

}  // namespace mirevast::testing
