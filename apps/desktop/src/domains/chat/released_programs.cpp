#include "domains/chat/released_programs.hpp"

#include <filesystem>
#include <system_error>

#include "base/try.hpp"
#include "db/statement.hpp"

namespace mirevast::chat {

namespace {

bool executable_exists(const std::optional<std::string>& path) {
  std::error_code ignored;
  return path && !path->empty() && std::filesystem::is_regular_file(*path, ignored);
}

}  // namespace

std::expected<std::vector<AppAccessEntry>, db::DbError> load_app_access(sqlite3* db) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "SELECT display_name, status, executable_path, "
                                                 "launch_target FROM app_access ORDER BY kind, "
                                                 "display_name"));
  std::vector<AppAccessEntry> entries;
  for (;;) {
    MIREVAST_TRY(const bool row, stmt.step());
    if (!row) {
      return entries;
    }
    entries.push_back({stmt.column_text(0), stmt.column_text(1),
                       executable_exists(stmt.column_optional_text(2)) ||
                           stmt.column_optional_text(3).has_value()});
  }
}

std::vector<std::string> filter_usable_apps(std::vector<AppAccessEntry> entries) {
  std::vector<std::string> names;
  for (AppAccessEntry& entry : entries) {
    if (entry.status == "allowed" && entry.installed) {
      names.push_back(std::move(entry.display_name));
    }
  }
  return names;
}

}  // namespace mirevast::chat
