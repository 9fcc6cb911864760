#include "logging/logging.hpp"

namespace mirevast::notes {

void store_draft() {
  logging::info("mirevast::notes::drafts", "draft stored");
  logging::info("mirevast::notes::drafts::draft_store", "draft stored again");
  logging::info("mirevast::notes::draft_store", "draft stored a third time");
}

}  // namespace mirevast::notes
