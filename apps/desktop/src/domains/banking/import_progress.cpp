#include "domains/banking/import_progress.hpp"

#include "base/json.hpp"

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

ImportProgress::ImportProgress(std::shared_ptr<runtime::EventSink> events, std::string file)
    : events_(std::move(events)), file_(std::move(file)) {}

void ImportProgress::report(ImportPhase phase, std::size_t done, std::size_t total) {
  const auto now = Clock::now();
  while (!sent_.empty() && now - sent_.front() >= std::chrono::seconds(1)) {
    sent_.pop_front();
  }
  const bool same_phase = any_sent_ && phase == phase_;
  if (sent_.size() + 1 >= kPerSecond || (same_phase && done <= done_)) {
    return;
  }
  send(phase, done, total);
}

void ImportProgress::finish(ImportPhase phase, std::size_t total) {
  send(phase, total, total);
}

void ImportProgress::send(ImportPhase phase, std::size_t done, std::size_t total) {
  sent_.push_back(Clock::now());
  phase_ = phase;
  done_ = done;
  any_sent_ = true;
  if (events_) {
    events_->emit(
        kImportProgressEvent,
        Json{{"file", file_}, {"phase", phase_name(phase)}, {"done", done}, {"total", total}});
  }
}

}  // namespace mirevast::banking
