#include "domains/memory/mirror/mirror_fold.hpp"

namespace mirevast::memory {

MirrorChange fold_mirror_change(const std::optional<MirrorChange>& owed,
                                const MirrorChange& newer) {
  const auto* owed_upsert = owed ? std::get_if<MirrorChange::Upsert>(&owed->change) : nullptr;
  if (owed_upsert == nullptr) {
    return newer;
  }
  if (const auto* status = std::get_if<MirrorChange::Status>(&newer.change)) {
    MirrorChange::Upsert folded = *owed_upsert;
    folded.validation_status = status->validation_status;
    return MirrorChange{std::move(folded)};
  }
  if (const auto* upsert = std::get_if<MirrorChange::Upsert>(&newer.change);
      upsert != nullptr && !upsert->supersedes_cloud_id) {
    MirrorChange::Upsert folded = *upsert;
    folded.supersedes_cloud_id = owed_upsert->supersedes_cloud_id;
    return MirrorChange{std::move(folded)};
  }
  return newer;
}

}  // namespace mirevast::memory
