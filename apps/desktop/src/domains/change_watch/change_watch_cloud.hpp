#pragma once
// The one hosted call of the change watcher: the database function "mirevast_domain_revisions",
// which takes no parameters and answers for the account behind the access token with one
// revision row per data domain, in the backend's order.

#include <expected>
#include <vector>

#include "cloud/cloud_session.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/change_watch/domain_revision.hpp"
#include "domains/change_watch/domain_revision_error.hpp"

namespace mirevast::change_watch {

// One POST with the body {} on the shared client. A row that cannot be read rejects the whole
// answer, so that no domain is announced from half a reply.
std::expected<std::vector<DomainRevision>, DomainRevisionError> fetch_domain_revisions(
    const cloud::CloudSettings& settings, const cloud::CloudSession& session);

}  // namespace mirevast::change_watch
