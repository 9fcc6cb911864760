#pragma once
// How a newer cloud change to a memory meets the work this device still owes for it. The newer
// change wins, except that a status change does not erase an owed upsert: the memory must
// still arrive, now with that status. An upsert without a predecessor keeps the one the owed
// upsert named, as the local copy would.

#include <optional>

#include "domains/memory/mirror/memory_cloud_link.hpp"

namespace mirevast::memory {

MirrorChange fold_mirror_change(const std::optional<MirrorChange>& owed, const MirrorChange& newer);

}  // namespace mirevast::memory
