#pragma once
// The mentor's focus: one list of what deserves the owner's attention now, overdue invoices with
// money open and goals behind their even pace or past their period, ranked by the money at
// stake, then by the days overdue, then by the subject's id. Each entry says why it stands
// where it stands. The command also closes accepted invoice tasks the data has settled, hides
// the entries the user declined at their current amount, and answers every focus task of the
// account beside the list.

#include <chrono>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "domains/mentor/focus_candidates.hpp"
#include "domains/mentor/focus_order.hpp"
#include "domains/mentor/focus_task_store.hpp"
#include "domains/mentor/goal_assessment.hpp"
#include "domains/mentor/mentor_error.hpp"
#include "runtime/runtime_mode.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::mentor {

struct Subject {
  enum class Kind { invoice, goal };
  Kind kind = Kind::invoice;
  SubjectId id;  // the invoice's id text, or the goal's id
};

struct MentorFocusItem {
  std::uint64_t rank = 0;
  Subject subject;
  std::string title;
  std::int64_t at_stake_cents = 0;  // never negative
  std::string why_rank;
  std::vector<Observation> observations;
  Recommendation recommendation;
  std::int64_t days_overdue = 0;  // for the order and the why-text only; 0 for goals
};

struct MentorFocus {
  std::vector<MentorFocusItem> items;
  std::uint64_t open_without_due_date = 0;
};

// The entries in their order, with no rank or why-text yet.
MentorFocus rank_focus_entries(const std::vector<FocusCandidate>& candidates,
                               const std::vector<GoalAssessment>& assessments,
                               std::chrono::year_month_day day);

// Ranks from 1 and the why-texts, which name the first of several as the largest.
std::vector<MentorFocusItem> finish_focus_items(std::vector<MentorFocusItem> entries);

// The ranked list of the candidates and assessments.
MentorFocus build_mentor_focus(const std::vector<FocusCandidate>& candidates,
                               const std::vector<GoalAssessment>& assessments,
                               std::chrono::year_month_day day);

// The same list for an account: its invoices loaded as the mode decides, its goals judged on
// `today`. Nothing is written, and declined entries are not hidden.
std::expected<MentorFocus, MentorError> build_mentor_focus(runtime::AppState& state,
                                                           std::string_view scope,
                                                           runtime::RuntimeMode mode,
                                                           std::chrono::year_month_day today);

// "invoice:<id>" or "goal:<id>" per entry, in order.
std::vector<std::string> focus_subject_keys(const std::vector<MentorFocusItem>& items);

struct MentorFocusReply {
  std::vector<MentorFocusItem> items;
  std::uint64_t open_without_due_date = 0;
  std::uint64_t declined_hidden = 0;
  std::vector<MentorFocusTask> tasks;
};

std::expected<MentorFocusReply, MentorError> mentor_focus(runtime::AppState& state,
                                                          std::string_view today);

Json focus_item_json(const MentorFocusItem& item);
Json focus_reply_json(const MentorFocusReply& reply);

}  // namespace mirevast::mentor
