#pragma once
// The hosted side of the social connections' cloud copy: the table
// networking_social_connections (one row per organisation and platform) and its two database
// functions. Each acts only on the organisation named by "org_id", which the caller must be a
// member of (403 otherwise); called with other arguments than its own it is not found (404,
// "PGRST202").
//
//   upsert_networking_social_connection  org_id, p_platform, p_account_id, p_account_name,
//                                        p_account_avatar_url, p_follower_count, p_status,
//                                        p_scope: the row, inserted or replaced
//   disconnect_networking_social         org_id, p_platform: the row deleted; 404 when there
//                                        is none (P0002)

namespace mirevast::testing {

class HostedBackend;

void serve_social_connections(HostedBackend& backend);

}  // namespace mirevast::testing
