#pragma once
// How far a statement import has come, told to the front end as the event
// "mirevast://bank-import-progress" {"file", "phase", "done", "total"}. A long file would
// otherwise send thousands: at most four events go out in any second, one place always kept
// for the import's last event, which is never dropped and has done equal to total. Within a
// phase done never falls. While it lives the import is listed as running (a page opened
// meanwhile shows it), and when it ends every page reads the banking again.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "base/json_fwd.hpp"
#include "runtime/events.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::banking {

inline constexpr std::string_view kImportProgressEvent = "mirevast://bank-import-progress";

// "reading" the file's rows, "saving" them locally, "sending" them to the cloud.
enum class ImportPhase { reading, saving, sending };

class ImportProgress {
 public:
  // Without events (no front end) nothing is sent.
  ImportProgress(runtime::AppState& state, std::string file);
  ImportProgress(const ImportProgress&) = delete;
  ImportProgress& operator=(const ImportProgress&) = delete;
  ~ImportProgress();

  // Sent unless four would then have gone out within a second.
  void report(ImportPhase phase, std::size_t done, std::size_t total);

  // The import's last event, always sent.
  void finish(ImportPhase phase, std::size_t total);

 private:
  void send(ImportPhase phase, std::size_t done, std::size_t total);
  void note_running(ImportPhase phase, std::size_t done, std::size_t total);

  runtime::AppState& state_;
  std::uint64_t running_id_;
  std::shared_ptr<runtime::EventSink> events_;
  std::string file_;
  std::deque<std::chrono::steady_clock::time_point> sent_;  // within the last second
  ImportPhase phase_ = ImportPhase::reading;
  std::size_t done_ = 0;
  bool any_sent_ = false;
};

// The imports running now, oldest first: [{"file", "phase", "done", "total"}], as far as each
// has come.
Json running_imports_json(runtime::AppState& state);

}  // namespace mirevast::banking
