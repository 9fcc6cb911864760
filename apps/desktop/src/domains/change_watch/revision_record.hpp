#pragma once
// Comparing a poll's revisions with the last ones seen. Each step takes the map's lock for
// itself alone, never across a request.

#include <string>
#include <string_view>

#include "domains/change_watch/seen_revisions.hpp"

namespace mirevast::change_watch {

// Empties the map when its keys were seen under another user than this one, and marks it as
// this user's, so that another account's first poll announces every domain.
void claim_seen_revisions(SeenRevisions& seen, std::string_view user_id);

// True when the map held no key for the domain or a different one; either way it holds this
// key afterwards.
bool record_revision(SeenRevisions& seen, const std::string& domain, std::string key);

}  // namespace mirevast::change_watch
