/*
 * Keeps one table of the general settings' fields, which both loading and storing hand to the
 * shared record functions, so the two directions cannot disagree about names or forms.
 */
#include "settings/general_settings.hpp"

namespace mirevast::settings {

const RecordForm<GeneralSettings>& general_settings_form() {
  // startWithWindows is given a JSON name but no storage key, unlike the two fields after it.
  static const RecordForm<GeneralSettings> form{
      "GeneralSettings",
      {
          json_only_field("startWithWindows", &GeneralSettings::start_with_windows, BoolForm{}),
          field("minimizeToTray", "minimize_to_tray", &GeneralSettings::minimize_to_tray,
                BoolForm{}),
          field("language", "language", &GeneralSettings::language, TextForm{}),
      }};
  return form;
}

std::expected<GeneralSettings, db::DbError> load_general_settings(sqlite3* db) {
  return load_record(db, general_settings_form(), GeneralSettings{});
}

std::expected<void, db::DbError> store_general_settings(sqlite3* db,
                                                        const GeneralSettings& settings) {
  return store_record(db, general_settings_form(), settings);
}

}  // namespace mirevast::settings
