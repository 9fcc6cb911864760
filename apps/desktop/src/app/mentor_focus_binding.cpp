#include "app/mentor_focus_binding.hpp"

#include "domains/automation/mentor_focus_source.hpp"
#include "domains/mentor/mentor_error_commands.hpp"
#include "domains/mentor/mentor_focus.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::app {

namespace {

class MentorFocusBinding final : public automation::MentorFocusSource {
 public:
  std::expected<std::vector<automation::FocusItem>, automation::JobFailure> focus(
      runtime::AppState& state, std::string_view scope,
      std::chrono::year_month_day today) override {
    auto focus = mentor::build_mentor_focus(state, scope, state.runtime_mode, today);
    if (!focus) {
      commands::CommandError failure = mentor::to_failure(focus.error());
      return std::unexpected(automation::JobFailure{std::move(failure.message), failure.code});
    }
    const std::vector<std::string> keys = mentor::focus_subject_keys(focus->items);
    std::vector<automation::FocusItem> items;
    items.reserve(keys.size());
    for (std::size_t at = 0; at < keys.size(); ++at) {
      items.push_back({keys[at], focus->items[at].title, focus->items[at].why_rank});
    }
    return items;
  }
};

}  // namespace

std::shared_ptr<automation::MentorFocusSource> mentor_focus_binding() {
  return std::make_shared<MentorFocusBinding>();
}

}  // namespace mirevast::app
