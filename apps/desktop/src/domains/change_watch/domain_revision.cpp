#include "domains/change_watch/domain_revision.hpp"

namespace mirevast::change_watch {

const base::RecordForm<DomainRevision>& domain_revision_form() {
  static const base::RecordForm<DomainRevision> form{
      "DomainRevision",
      {
          base::json_only_field("domain", &DomainRevision::domain, base::TextForm{}),
          base::json_only_field("item_count", &DomainRevision::item_count, base::Int64Form{}),
          base::json_only_field("last_change", &DomainRevision::last_change,
                                base::OptionalTextForm{}),
      }};
  return form;
}

std::string revision_key(const DomainRevision& revision) {
  std::string key = std::to_string(revision.item_count);
  if (revision.last_change) {
    key += ':';
    key += *revision.last_change;
  }
  return key;
}

}  // namespace mirevast::change_watch
