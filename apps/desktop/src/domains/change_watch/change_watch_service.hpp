#pragma once
// The change watch's own state for the whole run: the revisions its polls have seen. Made once
// by the composition root; reached as state.service<change_watch::ChangeWatchService>().

#include "domains/change_watch/seen_revisions.hpp"

namespace mirevast::change_watch {

struct ChangeWatchService {
  // Read and written by the change watcher alone.
  SeenRevisions seen_revisions;
};

}  // namespace mirevast::change_watch
