#pragma once
// What the mentor check reads of the mentor: the focus list of an account for a day. The mentor
// lives in its own domain; the start-up binds its focus here (AutomationService), so this domain
// never includes it. The scope is passed so that a local account's focus reads the local
// invoices, a cloud account's the hosted ones.

#include <chrono>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "domains/automation/automation_records.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::automation {

struct FocusItem {
  std::string key;       // "invoice:<id>" or "goal:<id>": what the job remembers it by
  std::string title;     // "Rechnung 2024-7 · Muster GmbH", "Ziel · Umsatz"
  std::string why_rank;  // the mentor's reason for the item's place
};

class MentorFocusSource {
 public:
  virtual ~MentorFocusSource() = default;
  // The focus items in rank order, or the failure of a loading step as the user reads it.
  virtual std::expected<std::vector<FocusItem>, JobFailure> focus(
      runtime::AppState& state, std::string_view scope, std::chrono::year_month_day today) = 0;
};

}  // namespace mirevast::automation
