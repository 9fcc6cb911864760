#include "domains/settings/settings_commands.hpp"

#include <sqlite3.h>

#include <memory>
#include <type_traits>

#include "commands/args.hpp"
#include "commands/record_argument.hpp"
#include "db/pool.hpp"
#include "domains/settings/general_settings.hpp"
#include "domains/settings/provider_settings.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::settings {

namespace {

constexpr auto kOwner = commands::Subsystem::settings;
constexpr std::string_view kRecordKey = "settings";

template <typename S>
using Loader = std::expected<S, db::DbError> (*)(sqlite3*);
template <typename S>
using Storer = std::expected<void, db::DbError> (*)(sqlite3*, const S&);

commands::Failure database_failure(const db::DbError& error) {
  return commands::map_database_error(error.message);
}

commands::Arg<db::Pool*> database_pool(const commands::Call& call) {
  auto state = commands::require_state(call);
  if (!state) {
    return std::unexpected(state.error());
  }
  if (!(*state)->pool) {
    return std::unexpected(database_failure(
        {db::DbErrorKind::engine, SQLITE_MISUSE, "no database pool in the application state"}));
  }
  return (*state)->pool.get();
}

// Runs one storage function on a connection borrowed for it; a database error becomes the
// shared database failure.
template <typename Work>
auto on_connection(const commands::Call& call, Work work)
    -> commands::Arg<typename std::invoke_result_t<Work, sqlite3*>::value_type> {
  auto pool = database_pool(call);
  if (!pool) {
    return std::unexpected(pool.error());
  }
  auto connection = (*pool)->acquire();
  if (!connection) {
    return std::unexpected(database_failure(connection.error()));
  }
  auto result = work(connection->get());
  if (!result) {
    return std::unexpected(database_failure(result.error()));
  }
  if constexpr (std::is_void_v<typename decltype(result)::value_type>) {
    return {};
  } else {
    return std::move(*result);
  }
}

template <typename S>
commands::Outcome get_section(const commands::Call& call, const base::RecordForm<S>& form,
                              Loader<S> load) {
  auto section = on_connection(call, load);
  if (!section) {
    return std::unexpected(section.error());
  }
  return base::record_json(form, *section);
}

// Reads the whole record before anything is written, then stores it; answers what was stored.
template <typename S>
commands::Arg<S> save_section(const commands::Call& call, const base::RecordForm<S>& form,
                              Storer<S> store) {
  auto record = commands::read_record_argument(call, kRecordKey, form);
  if (!record) {
    return record;
  }
  auto stored = on_connection(call, [&](sqlite3* db) { return store(db, *record); });
  if (!stored) {
    return std::unexpected(stored.error());
  }
  return record;
}

commands::Outcome get_general_settings(commands::Call& call) {
  return get_section(call, settings::general_settings_form(), settings::load_general_settings);
}

commands::Outcome save_general_settings(commands::Call& call) {
  auto saved =
      save_section(call, settings::general_settings_form(), settings::store_general_settings);
  if (!saved) {
    return std::unexpected(saved.error());
  }
  // Only once the section is stored, so a failed save leaves the close behaviour as it was.
  call.state->minimize_to_tray->store(saved->minimize_to_tray);
  return Json(nullptr);
}

commands::Outcome get_provider_settings(commands::Call& call) {
  return get_section(call, settings::provider_settings_form(), settings::load_provider_settings);
}

commands::Outcome save_provider_settings(commands::Call& call) {
  auto saved =
      save_section(call, settings::provider_settings_form(), settings::store_provider_settings);
  if (!saved) {
    return std::unexpected(saved.error());
  }
  return Json(nullptr);
}

}  // namespace

void register_settings_commands(commands::CommandRegistry& registry) {
  registry.add(
      {"get_general_settings", commands::Kind::async, kOwner, false, get_general_settings});
  registry.add(
      {"save_general_settings", commands::Kind::async, kOwner, false, save_general_settings});
  registry.add(
      {"get_provider_settings", commands::Kind::async, kOwner, false, get_provider_settings});
  registry.add(
      {"save_provider_settings", commands::Kind::async, kOwner, false, save_provider_settings});
}

}  // namespace mirevast::settings
