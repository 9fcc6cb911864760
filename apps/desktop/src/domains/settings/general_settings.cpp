#include "domains/settings/general_settings.hpp"

namespace mirevast::settings {

const base::RecordForm<GeneralSettings>& general_settings_form() {
  static const base::RecordForm<GeneralSettings> form{
      "GeneralSettings",
      {
          base::json_only_field("startWithWindows", &GeneralSettings::start_with_windows,
                                base::BoolForm{}),
          base::field("minimizeToTray", "minimize_to_tray", &GeneralSettings::minimize_to_tray,
                      base::BoolForm{}),
          base::field("language", "language", &GeneralSettings::language,
                      base::KnownTextForm{{}, kLanguages}),
      }};
  return form;
}

std::expected<GeneralSettings, db::DbError> load_general_settings(sqlite3* db) {
  return db::load_record(db, general_settings_form(), GeneralSettings{});
}

std::expected<void, db::DbError> store_general_settings(sqlite3* db,
                                                        const GeneralSettings& settings) {
  return db::store_record(db, general_settings_form(), settings);
}

}  // namespace mirevast::settings
