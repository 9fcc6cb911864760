#include "support/hosted/networking_functions.hpp"

#include <string>

#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/random_text.hpp"
#include "support/hosted/rpc_checks.hpp"

namespace mirevast::testing {

namespace {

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
)sql";

constexpr std::string_view kDefaultName = "Outreach";

// The organisation's default, made from the name and body when it has none; one statement, so
// two callers at once make one.
Json default_row(HostedBackend& backend, const std::string& organization, const Json& name,
                 const Json& body) {
  backend.query(
      "INSERT INTO networking_outreach_templates (id, organization_id, name, body, is_default) "
      "SELECT ?, ?, ?, ?, 1 WHERE NOT EXISTS (SELECT 1 FROM networking_outreach_templates WHERE "
      "organization_id = ? AND is_default = 1)",
      {hosted::random_uuid(), organization, name, body, organization});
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
