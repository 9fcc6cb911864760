#pragma once
// How far a statement import has come, told to the front end as the event
// "mirevast://bank-import-progress" {"file", "phase", "done", "total"}. A long file would
// otherwise send thousands: at most four events go out in any second, one place always kept
// for the import's last event, which is never dropped and has done equal to total. Within a
// phase done never falls.

#include <chrono>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/events.hpp"

namespace mirevast::banking {

inline constexpr std::string_view kImportProgressEvent = "mirevast://bank-import-progress";

// "reading" the file's rows, "saving" them locally, "sending" them to the cloud.
enum class ImportPhase { reading, saving, sending };

class ImportProgress {
 public:
  // Without events (no front end) nothing is sent.
  ImportProgress(std::shared_ptr<runtime::EventSink> events, std::string file);

  // Sent unless four would then have gone out within a second.
  void report(ImportPhase phase, std::size_t done, std::size_t total);

  // The import's last event, always sent.
  void finish(ImportPhase phase, std::size_t total);

 private:
  void send(ImportPhase phase, std::size_t done, std::size_t total);

  std::shared_ptr<runtime::EventSink> events_;
  std::string file_;
  std::deque<std::chrono::steady_clock::time_point> sent_;  // within the last second
  ImportPhase phase_ = ImportPhase::reading;
  std::size_t done_ = 0;
  bool any_sent_ = false;
};

}  // namespace mirevast::banking
