/*
 * Keeps a running import visible in the banking service's shared list and sends its progress as
 * events at a limited rate. The constructor adds the entry, report and finish update it, and the
 * destructor removes it and announces that banking data changed. running_mutex guards the shared
 * list and its id counter; the record of sent events belongs to the single object and is used
 * without a lock.
 */
#include "domains/banking/import_progress.hpp"

#include <mutex>

#include "base/json.hpp"
#include "domains/banking/banking_service.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::banking {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kPerSecond = 4;

std::string_view phase_name(ImportPhase phase) {
  switch (phase) {
    case ImportPhase::reading:
      return "reading";
    case ImportPhase::saving:
      return "saving";
    case ImportPhase::sending:
      return "sending";
  }
  return "reading";
}

}  // namespace

ImportProgress::ImportProgress(runtime::AppState& state, std::string file)
    : state_(state), events_(state.events), file_(std::move(file)) {
  BankingService& service = state_.service<BankingService>();
  const std::lock_guard lock(service.running_mutex);
  // Counting up under the lock gives each import its own id, so two imports of the same file keep
  // separate entries.
  running_id_ = ++service.last_running;
  service.running.emplace(running_id_, RunningImport{file_, phase_name(phase_), 0, 0});
}

ImportProgress::~ImportProgress() {
  BankingService& service = state_.service<BankingService>();
  {
    // The block releases the mutex before the event goes out, so a listener can ask for the
    // running imports at once and no longer finds this one.
    const std::lock_guard lock(service.running_mutex);
    service.running.erase(running_id_);
  }
  if (events_) {
    events_->emit(runtime::kDomainChangedEvent, Json{{"domains", Json::array({"banking"})}});
  }
}

void ImportProgress::note_running(ImportPhase phase, std::size_t done, std::size_t total) {
  BankingService& service = state_.service<BankingService>();
  const std::lock_guard lock(service.running_mutex);
  service.running.at(running_id_) = RunningImport{file_, phase_name(phase), done, total};
}

void ImportProgress::report(ImportPhase phase, std::size_t done, std::size_t total) {
  // The list takes each step, also those that the limits below keep from being sent.
  note_running(phase, done, total);
  const auto now = Clock::now();
  while (!sent_.empty() && now - sent_.front() >= std::chrono::seconds(1)) {
    sent_.pop_front();
  }
  const bool same_phase = any_sent_ && phase == phase_;
  // With kPerSecond at 4, three events within the last second already hold back a report, which
  // leaves room for finish. Within a phase only a higher count is sent; a new phase may start
  // again at 0.
  if (sent_.size() + 1 >= kPerSecond || (same_phase && done <= done_)) {
    return;
  }
  send(phase, done, total);
}

// Goes past the limits in report, so the full count is sent even right after other events.
void ImportProgress::finish(ImportPhase phase, std::size_t total) {
  note_running(phase, total, total);
  send(phase, total, total);
}

void ImportProgress::send(ImportPhase phase, std::size_t done, std::size_t total) {
  sent_.push_back(Clock::now());
  phase_ = phase;
  done_ = done;
  // Without this flag a first report of 0 could look like a repeat of the initial phase and be
  // dropped.
  any_sent_ = true;
  if (events_) {
    events_->emit(
        kImportProgressEvent,
        Json{{"file", file_}, {"phase", phase_name(phase)}, {"done", done}, {"total", total}});
  }
}

Json running_imports_json(runtime::AppState& state) {
  BankingService& service = state.service<BankingService>();
  const std::lock_guard lock(service.running_mutex);
  Json listed = Json::array();
  for (const auto& [id, running] : service.running) {
    listed.push_back(Json{{"file", running.file},
                          {"phase", running.phase},
                          {"done", running.done},
                          {"total", running.total}});
  }
  return listed;
}

}  // namespace mirevast::banking
