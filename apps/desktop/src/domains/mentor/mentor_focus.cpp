/*
 * Joins overdue invoices and goal advice into one sorted list and explains each position.
 * mentor_focus is the path that writes: it closes accepted tasks the invoices have settled, sorts
 * the entries, drops the declined ones, and only then numbers the rest. The build_mentor_focus
 * overloads share the same sorting and numbering but skip the closing and the dropping. Between
 * sorting and numbering an entry carries rank 0 and an empty why-text, so finish_focus_items has
 * to run last.
 */
#include "domains/mentor/mentor_focus.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "base/json_list.hpp"
#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/mentor/focus_invoices.hpp"
#include "domains/mentor/mentor_advice.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::mentor {

namespace {

constexpr std::string_view kGoneReason = "Die Rechnung gibt es nicht mehr.";

// The first evidence value of the first observation with that id.
std::optional<std::int64_t> first_evidence(const std::vector<Observation>& observations,
                                           std::string_view id) {
  const auto found = std::find_if(observations.begin(), observations.end(),
                                  [&](const Observation& o) { return o.id == id; });
  // An observation without evidence counts like a missing one; goal_at_stake then falls back to 0.
  if (found == observations.end() || found->evidence.empty()) {
    return std::nullopt;
  }
  return found->evidence.front().value_cents;
}

// A goal behind pace stands at its gap to the even pace, as if it were money.
std::int64_t goal_at_stake(const GoalAdvice& advice) {
  // The recommendation is dereferenced unchecked: rank_focus_entries skips advice without one
  // before it calls this. A goal past its period carries no amount and gets 0.
  if (advice.recommendation->rule_id != "mentor.behind-pace") {
    return 0;
  }
  const auto expected = first_evidence(advice.observations, "obs.pace");
  const auto current = first_evidence(advice.observations, "obs.progress");
  if (!expected || !current) {
    return 0;
  }
  // The cast makes the subtraction run in Wide, and saturated brings the result back to 64 bits.
  // With 50000 expected and 30000 reached the stake is 20000; with 60000 reached the difference is
  // -10000 and becomes 0.
  return std::max<std::int64_t>(saturated(static_cast<Wide>(*expected) - *current), 0);
}

// Advice under any other rule stays out of the focus list, even when it carries a recommendation.
bool is_focus_rule(const Recommendation& recommendation) {
  return recommendation.rule_id == "mentor.behind-pace" ||
         recommendation.rule_id == "mentor.period-over";
}

FocusRanking ranking(const MentorFocusItem& item) {
  return {item.at_stake_cents, item.days_overdue, item.subject.id};
}

// The order of the tests matters. A zero amount is caught first, so a goal past its period never
// claims a shortfall, and goals leave before the texts that name overdue days, which they don't
// have. position counts from 0.
std::string why_rank(const MentorFocusItem& item, std::size_t position, std::size_t count) {
  const std::string amount = format_hundredths(item.at_stake_cents);
  if (item.at_stake_cents == 0) {
    return "Ohne Betrag — steht hinter allem, bei dem Geld offen ist.";
  }
  if (item.subject.kind == Subject::Kind::goal) {
    return fmt::format("{} Rückstand auf den gleichmäßigen Verlauf.", amount);
  }
  // The claim of the largest amount holds only when the list is already sorted and filtered. A
  // single entry gets the plain text below, as there is nothing to compare it with.
  if (position == 0 && count >= 2) {
    return fmt::format(
        "Rang 1: {} offen seit {} Tagen — der größte Betrag unter den offenen Punkten.", amount,
        item.days_overdue);
  }
  return fmt::format("{} offen seit {} Tagen.", amount, item.days_overdue);
}

// std::get throws std::bad_variant_access when the id holds a goal's number, so callers check the
// subject's kind first.
const std::string& invoice_id(const MentorFocusItem& item) {
  return std::get<std::string>(item.subject.id);
}

// The pointer refers into the caller's vector and is valid only while that vector lives unchanged.
const FocusCandidate* find_candidate(const std::vector<FocusCandidate>& candidates,
                                     std::string_view id) {
  const auto found = std::find_if(candidates.begin(), candidates.end(),
                                  [&](const FocusCandidate& c) { return c.id == id; });
  return found == candidates.end() ? nullptr : &*found;
}

// Why the data has settled an accepted task, or none while money is still open on it. An
// invoice is gone only by a list that holds every invoice of the account.
std::optional<std::string> settled_reason(const FocusInvoices& invoices,
                                          const MentorFocusTask& task) {
  const FocusCandidate* candidate = find_candidate(invoices.candidates, task.subject_id);
  if (!candidate) {
    // An invoice absent from an incomplete list proves nothing, so its task stays open.
    return invoices.complete ? std::optional<std::string>(kGoneReason) : std::nullopt;
  }
  if (open_cents(*candidate) > 0) {
    return std::nullopt;
  }
  return fmt::format("Rechnung vollständig bezahlt — {} an Zahlungen erfasst.",
                     format_hundredths(candidate->paid_cents));
}

std::expected<void, MentorError> settle_accepted_tasks(sqlite3* db, std::string_view scope,
                                                       const FocusInvoices& invoices) {
  MIREVAST_TRY(const auto accepted, from_result(list_accepted_invoice_tasks(db, scope)));
  // The first failure ends the loop and is returned; tasks resolved before it are not rolled back
  // here.
  for (const MentorFocusTask& task : accepted) {
    if (const auto reason = settled_reason(invoices, task)) {
      MIREVAST_TRY(from_result(resolve_focus_task(db, *reason, task.id, scope)));
    }
  }
  return {};
}

// The entries the user declined at their current amount are left out and counted.
std::expected<std::uint64_t, MentorError> hide_declined(sqlite3* db, std::string_view scope,
                                                        std::vector<MentorFocusItem>& entries) {
  MIREVAST_TRY(const FocusDecisions decisions, from_result(latest_focus_decisions(db, scope)));
  std::vector<MentorFocusItem> kept;
  kept.reserve(entries.size());
  std::uint64_t hidden = 0;
  for (MentorFocusItem& entry : entries) {
    if (entry.subject.kind == Subject::Kind::invoice) {
      const auto found = decisions.find({invoice_id(entry), entry.recommendation.rule_id});
      // The decline holds only for the exact amount it was made at. Declined at 50000 and then
      // partly paid down to 30000, the invoice shows up again. Goals are not looked up here and
      // stay in the list.
      if (found != decisions.end() && found->second.status == "declined" &&
          found->second.at_stake_cents == entry.at_stake_cents) {
        ++hidden;
        continue;
      }
    }
    kept.push_back(std::move(entry));
  }
  // The kept entries retain their sorted order, which the later numbering relies on.
  entries = std::move(kept);
  return hidden;
}

// The id is a number for a goal and a string for an invoice, so a reader of the JSON has to go by
// the kind.
Json subject_json(const Subject& subject) {
  if (subject.kind == Subject::Kind::goal) {
    return Json{{"kind", "goal"}, {"id", std::get<std::int64_t>(subject.id)}};
  }
  return Json{{"kind", "invoice"}, {"id", std::get<std::string>(subject.id)}};
}

}  // namespace

MentorFocus rank_focus_entries(const std::vector<FocusCandidate>& candidates,
                               const std::vector<GoalAssessment>& assessments,
                               std::chrono::year_month_day day) {
  MentorFocus focus;
  for (const FocusCandidate& candidate : candidates) {
    // Counted before the overdue check, so the number does not depend on what ends up in the list.
    // A total of 10000 with 4000 paid and no due date adds one; a fully paid invoice adds none.
    if (!candidate.due_on && candidate.total_cents > candidate.paid_cents) {
      ++focus.open_without_due_date;
    }
    auto overdue = assess_overdue_invoice(candidate, day);
    if (!overdue) {
      continue;
    }
    // The initialiser is positional: a field added to or moved within MentorFocusItem shifts the
    // values here and in the goal entry below. The leading 0 and the empty braces hold the places
    // of rank and why-text.
    focus.items.push_back(
        {0,
         {Subject::Kind::invoice, candidate.id},
         fmt::format("Rechnung {} · {}", candidate.invoice_number, candidate.customer_name),
         overdue->at_stake_cents,
         {},
         std::move(overdue->observations),
         std::move(overdue->recommendation),
         overdue->days_overdue});
  }
  for (const GoalAssessment& assessment : assessments) {
    const GoalAdvice& advice = assessment.advice;
    // The empty check has to come first, since is_focus_rule and goal_at_stake both need a
    // recommendation.
    if (!advice.recommendation || !is_focus_rule(*advice.recommendation)) {
      continue;
    }
    focus.items.push_back({0,
                           {Subject::Kind::goal, advice.goal_id},
                           fmt::format("Ziel · {}", assessment.goal_name),
                           goal_at_stake(advice),
                           {},
                           advice.observations,
                           *advice.recommendation,
                           0});
  }
  // The sort is stable, so entries that compare equal keep the order of insertion, with invoices
  // before goals.
  std::stable_sort(focus.items.begin(), focus.items.end(),
                   [](const MentorFocusItem& a, const MentorFocusItem& b) {
                     return compare_focus_items(ranking(a), ranking(b)) < 0;
                   });
  return focus;
}

// Ranks follow the position in the list passed in, without gaps. If the first of three entries was
// dropped before, the former second gets rank 1 and the why-text that goes with it.
std::vector<MentorFocusItem> finish_focus_items(std::vector<MentorFocusItem> entries) {
  for (std::size_t position = 0; position < entries.size(); ++position) {
    entries[position].rank = position + 1;
    entries[position].why_rank = why_rank(entries[position], position, entries.size());
  }
  return entries;
}

// Works on its arguments alone, without database or session.
MentorFocus build_mentor_focus(const std::vector<FocusCandidate>& candidates,
                               const std::vector<GoalAssessment>& assessments,
                               std::chrono::year_month_day day) {
  MentorFocus focus = rank_focus_entries(candidates, assessments, day);
  focus.items = finish_focus_items(std::move(focus.items));
  return focus;
}

// The mode comes from the caller here, whereas mentor_focus takes it from the state.
std::expected<MentorFocus, MentorError> build_mentor_focus(runtime::AppState& state,
                                                           std::string_view scope,
                                                           runtime::RuntimeMode mode,
                                                           std::chrono::year_month_day today) {
  MIREVAST_TRY(const FocusInvoices invoices, load_focus_invoices(state, scope, mode));
  MIREVAST_TRY(const auto assessments, assess_goals(state, scope, today));
  return build_mentor_focus(invoices.candidates, assessments, today);
}

// The prefix keeps an invoice with the id "7" apart from goal 7.
std::vector<std::string> focus_subject_keys(const std::vector<MentorFocusItem>& items) {
  std::vector<std::string> keys;
  keys.reserve(items.size());
  for (const MentorFocusItem& item : items) {
    if (item.subject.kind == Subject::Kind::goal) {
      keys.push_back(fmt::format("goal:{}", std::get<std::int64_t>(item.subject.id)));
    } else {
      keys.push_back("invoice:" + invoice_id(item));
    }
  }
  return keys;
}

std::expected<MentorFocusReply, MentorError> mentor_focus(runtime::AppState& state,
                                                          std::string_view today) {
  // The day is read first, so a malformed one is refused before anything is loaded or written.
  MIREVAST_TRY(const auto day, read_day(today));
  MIREVAST_TRY(const std::string scope, mentor_scope(state));
  MIREVAST_TRY(const FocusInvoices invoices, load_focus_invoices(state, scope, state.runtime_mode));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  // The raw handle is borrowed from connection and must not outlive it.
  sqlite3* const db = connection.get();
  // Has to run before list_focus_tasks below, so that the reply shows the tasks closed by this
  // very call in their new state.
  MIREVAST_TRY(settle_accepted_tasks(db, scope, invoices));
  MIREVAST_TRY(const auto assessments, assess_goals(state, scope, day));
  MentorFocus focus = rank_focus_entries(invoices.candidates, assessments, day);
  MentorFocusReply reply;
  // Hidden first, so that the ranks and the why-texts speak of the list as shown.
  MIREVAST_TRY(reply.declined_hidden, hide_declined(db, scope, focus.items));
  reply.items = finish_focus_items(std::move(focus.items));
  // Hiding declined entries does not change this count, which was taken from the candidates.
  reply.open_without_due_date = focus.open_without_due_date;
  MIREVAST_TRY(reply.tasks, from_result(list_focus_tasks(db, scope)));
  return reply;
}

// days_overdue is not sent as a field; it reaches the reader only through the why-text.
Json focus_item_json(const MentorFocusItem& item) {
  return Json{{"rank", item.rank},
              {"subject", subject_json(item.subject)},
              {"title", item.title},
              {"atStakeCents", item.at_stake_cents},
              {"whyRank", item.why_rank},
              {"observations", json_list(item.observations, observation_json)},
              {"recommendation", recommendation_json(item.recommendation)}};
}

Json focus_reply_json(const MentorFocusReply& reply) {
  return Json{{"items", json_list(reply.items, focus_item_json)},
              {"openWithoutDueDate", reply.open_without_due_date},
              {"declinedHidden", reply.declined_hidden},
              {"tasks", json_list(reply.tasks, serialize_focus_task)}};
}

}  // namespace mirevast::mentor
