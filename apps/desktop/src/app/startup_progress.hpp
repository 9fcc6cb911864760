#pragma once
// What a start tells while it brings the database up to date: the German text of the step under
// way and how far it is, once the step has taken longer than a second, then a few times a second
// at most. To every page (the window's splash shows it) and to the shell, which answers a second
// start with it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "db/upgrade_progress.hpp"
#include "runtime/events.hpp"

namespace mirevast::app {

// To every page: {"text"}, the step under way.
inline constexpr std::string_view kStartupProgressEvent = "mirevast://startup-progress";

// Called on the thread doing the work.
using StartupTold = std::function<void(const std::string& text)>;

// The step's text, beginning "Mirevast bringt seine Datenbank auf den neuen Stand: ": "Schritt 1
// von 3, 45.000 Einträge geschrieben.", "Die Wörter des Suchindex werden neu gezählt, 15.000 von
// 100.000 Abschnitten.", "Die Wortformen des Suchindex werden bestimmt, 20.000 von 80.000
// Wörtern."
std::string upgrade_text(const db::UpgradeProgress& progress);

// An observer of the upgrade that tells through `events` (when there are any) and `told` (when
// given).
db::UpgradeObserver telling_upgrade(std::shared_ptr<runtime::EventSink> events, StartupTold told);

}  // namespace mirevast::app
