#pragma once
// One row of the hosted revisions answer: a data domain, how many items the backend counts in
// it and the backend's opaque stamp of its last change. Two rows describe the same state of a
// domain exactly when their revision keys are equal byte for byte.

#include <cstdint>
#include <optional>
#include <string>

#include "base/record_form.hpp"

namespace mirevast::change_watch {

struct DomainRevision {
  std::string domain;
  std::int64_t item_count = 0;
  std::optional<std::string> last_change;  // absent counts as null; never parsed as a time
};

// {"domain", "item_count", "last_change"}; the first two required, other members ignored.
const base::RecordForm<DomainRevision>& domain_revision_form();

// "<count>:<last change>", or "<count>" alone when there is no last change, so that a missing
// stamp and a stamp that reads "-" stay apart.
std::string revision_key(const DomainRevision& revision);

}  // namespace mirevast::change_watch
