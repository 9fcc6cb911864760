/*
 * Compares today's focus items with the keys in the job's memory and builds the outcome, the
 * notice and the next memory from the difference. The service supplies the focus source, clock and
 * zone; a failure of the source ends the check before a result is built.
 */
#include "domains/automation/mentor_check.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <vector>

#include "base/json.hpp"
#include "base/json_parse.hpp"
#include "base/try.hpp"
#include "domains/automation/automation_jobs.hpp"
#include "domains/automation/automation_service.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::automation {

namespace {

// A single element that is not text discards the whole list: ["goal:1", 7] yields no keys, not
// just goal:1.
std::vector<std::string> seen_keys(std::string_view memory) {
  std::vector<std::string> keys;
  const auto value = base::parse_json(memory);
  if (!value || !value->is_array()) {
    return keys;
  }
  for (const Json& key : *value) {
    if (!key.is_string()) {
      return {};
    }
    keys.push_back(key.get<std::string>());
  }
  return keys;
}

std::string digest_of(const std::vector<const FocusItem*>& items) {
  std::string digest;
  for (const FocusItem* item : items) {
    digest += (digest.empty() ? "" : " · ") + item->title + " — " + item->why_rank;
  }
  return digest;
}

std::string memory_of(const std::vector<FocusItem>& items) {
  Json keys = Json::array();
  for (const FocusItem& item : items) {
    keys.push_back(item.key);
  }
  try {
    return keys.dump();
  } catch (const Json::exception&) {  // a key that is not UTF-8
    // An empty list lets this run finish; the next one then counts all its items as new.
    return "[]";
  }
}

}  // namespace

std::expected<AutomationExecution, JobFailure> run_mentor_automation_job(runtime::AppState& state,
                                                                         std::string_view scope,
                                                                         const AutomationJob& job,
                                                                         std::string_view note) {
  const auto& service = state.service<AutomationService>();
  const auto source = service.focus_source();
  const auto now = std::chrono::floor<std::chrono::seconds>(service.clock()->now());
  MIREVAST_TRY(const auto items, source->focus(state, scope, local_date(*service.zone(), now)));
  const std::vector<std::string> seen = seen_keys(job.memory);
  // Points into items, which must stay unchanged until the digest is built. Rank order is kept.
  std::vector<const FocusItem*> fresh;
  for (const FocusItem& item : items) {
    if (std::ranges::find(seen, item.key) == seen.end()) {
      fresh.push_back(&item);
    }
  }
  AutomationExecution execution;
  execution.outcome =
      fmt::format("{} Punkt(e) im Fokus, {} neu{}", items.size(), fresh.size(), note);
  // Without new items the notice is not set here, so a check that finds nothing new does not
  // announce itself.
  if (!fresh.empty()) {
    execution.notice = fmt::format("Neu im Mentor-Fokus: {}{}", digest_of(fresh), note);
  }
  // Stores all current keys, not only the fresh ones. An item that leaves the focus is thereby
  // forgotten and counts as new when it returns.
  execution.memory = memory_of(items);
  return execution;
}

}  // namespace mirevast::automation
