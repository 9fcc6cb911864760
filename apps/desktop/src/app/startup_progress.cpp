/*
 * Turns the stream of database upgrade reports into occasional German progress lines. The observer
 * that telling_upgrade returns passes each report through a time filter; a report that gets
 * through is worded by upgrade_text and goes first to the pages, then to the callback. The filter
 * stays silent until one step has lasted a second, and once something has been told, later steps
 * skip that wait.
 */
#include "app/startup_progress.hpp"

#include <chrono>
#include <mutex>
#include <optional>
#include <utility>

#include <fmt/format.h>

#include "base/json.hpp"
#include "base/money_text.hpp"

namespace mirevast::app {

namespace {

using ProgressClock = std::chrono::steady_clock;

// Work shorter than this is not worth a word; what is told is told no more often than this.
constexpr auto kWorthTelling = std::chrono::seconds(1);
constexpr auto kBetweenTellings = std::chrono::milliseconds(250);

struct Telling {
  std::shared_ptr<runtime::EventSink> events;
  StartupTold told;
  std::mutex mutex;
  // The step under way (its kind and, while migrating, which migration) and since when.
  std::optional<std::pair<db::UpgradeProgress::Step, std::int64_t>> step;
  ProgressClock::time_point step_began;
  ProgressClock::time_point last_told;

  // The lock covers only the decision. The text is built and handed out after its release, so a
  // slow listener does not hold up another report at the mutex.
  void hear(const db::UpgradeProgress& progress) {
    const auto now = ProgressClock::now();
    {
      std::lock_guard lock(mutex);
      const auto heard = std::pair(progress.step, progress.migration);
      // The migration number is part of the comparison, so before anything is told each migration
      // starts its own second: three migrations of 0.8 s each stay silent.
      if (step != heard) {
        // A step that follows a told one goes on telling at once.
        const bool telling = step && last_told != ProgressClock::time_point{};
        step = heard;
        // Backdating by a full second passes the first test below at once. The 250 ms gap still
        // holds, so a step beginning 100 ms after the last text waits for a later report.
        step_began = telling ? now - kWorthTelling : now;
      }
      if (now - step_began < kWorthTelling || now - last_told < kBetweenTellings) {
        return;
      }
      last_told = now;
    }
    const std::string text = upgrade_text(progress);
    if (events) {
      events->emit(kStartupProgressEvent, Json{{"text", text}});
    }
    if (told) {
      told(text);
    }
  }
};

}  // namespace

std::string upgrade_text(const db::UpgradeProgress& progress) {
  if (progress.step == db::UpgradeProgress::Step::forming_search_words) {
    return fmt::format(
        "Mirevast bringt seine Datenbank auf den neuen Stand: Die Wortformen des Suchindex werden "
        "bestimmt, {} von {} Wörtern.",
        base::format_count(progress.done), base::format_count(progress.total));
  }
  if (progress.step == db::UpgradeProgress::Step::counting_search_words) {
    return fmt::format(
        "Mirevast bringt seine Datenbank auf den neuen Stand: Die Wörter des Suchindex werden neu "
        "gezählt, {} von {} Abschnitten.",
        base::format_count(progress.done), base::format_count(progress.total));
  }
  return fmt::format(
      "Mirevast bringt seine Datenbank auf den neuen Stand: Schritt {} von {}, {} Einträge "
      "geschrieben.",
      progress.migration, progress.migrations, base::format_count(progress.done));
}

db::UpgradeObserver telling_upgrade(std::shared_ptr<runtime::EventSink> events, StartupTold told) {
  auto telling = std::make_shared<Telling>();
  telling->events = std::move(events);
  telling->told = std::move(told);
  // The lambda shares ownership of the state, so copies of the observer keep one clock and one
  // mutex between them.
  return [telling](const db::UpgradeProgress& progress) { telling->hear(progress); };
}

}  // namespace mirevast::app
