#pragma once
// The hosted side of the networking domain: the tables networking_leads,
// networking_outreach_templates and networking_outreach_messages, and the database functions
// on them. Each acts only on rows of the organisation named by "org_id", which the caller must
// be a member of (403 otherwise); a row of another organisation is not found (404, "P0002");
// called with other arguments than its own a function is not found (404, "PGRST202").
//
//   create_networking_lead                   the new lead ("new", scored p_initial_score), or
//                                            the organisation's lead of that platform user
//   update_networking_lead_status            p_status (one of the seven, else 400) and
//                                            p_new_score (null keeps the score)
//   create_networking_draft_message          a "drafted" message of the organisation's lead
//                                            and template; 409 once one of the two was
//                                            approved, sent or skipped
//   approve_networking_outreach_message      "approved", stamped
//   mark_networking_outreach_sent            "sent_manually", stamped; the lead's contact
//                                            times, and a "new" lead "contacted" (score 25)
//   skip_networking_outreach_message         "skipped"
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
