#pragma once
// The general section: closing the main window hides it in the tray, and the interface
// language. Whether the program starts with the session is the shell's autostart entry, not a
// setting: it is always false here and never stored.

#include <sqlite3.h>

#include <array>
#include <expected>
#include <string>
#include <string_view>

#include "base/record_form.hpp"
#include "db/db_error.hpp"
#include "db/settings_store.hpp"

namespace mirevast::settings {

// The languages of the interface.
inline constexpr std::array<std::string_view, 2> kLanguages = {"de", "en"};

struct GeneralSettings {
  bool start_with_windows = false;
  bool minimize_to_tray = true;
  std::string language = "de";

  bool operator==(const GeneralSettings&) const = default;
};

// {"startWithWindows", "minimizeToTray", "language"}; all three required on input, the
// language one of kLanguages.
const base::RecordForm<GeneralSettings>& general_settings_form();

std::expected<GeneralSettings, db::DbError> load_general_settings(sqlite3* db);
std::expected<void, db::DbError> store_general_settings(sqlite3* db,
                                                        const GeneralSettings& settings);

}  // namespace mirevast::settings
