#pragma once
// The hosted side of the networking domain: the tables networking_leads and
// networking_outreach_templates, and the two database functions that keep an organisation's
// default outreach template. Each acts only on the organisation named by "org_id", which the
// caller must be a member of (403 otherwise); called with other arguments than its own it is
// not found (404, "PGRST202").
//
//   get_or_create_default_outreach_template  org_id, p_fallback_name, p_fallback_body: the
//                                            default, made from the fallback when there is none
//   save_default_outreach_template           org_id, p_body: the default with that body (made
//                                            as "Outreach" when there is none)
//
// Both answer the whole row, columns beyond the client's included. A backend from before these
// functions is served with them left out: every call of them is then not found.

namespace mirevast::testing {

class HostedBackend;

enum class DefaultTemplateFunctions { served, left_out };

// The tables only; they may already be there.
void create_networking_tables(HostedBackend& backend);

void serve_networking(HostedBackend& backend,
                      DefaultTemplateFunctions functions = DefaultTemplateFunctions::served);

}  // namespace mirevast::testing
