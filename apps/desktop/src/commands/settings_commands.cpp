/*
 * Loads and saves two settings sections as whole JSON records. Each handler passes its section's
 * form and storage function to a shared template, which borrows a pooled connection for that one
 * storage call. Failures of the argument, the state or the database travel up to the handler as
 * the command's answer. Saving the general section also updates the running application's
 * minimize-to-tray flag.
 */
#include "commands/settings_commands.hpp"

#include <sqlite3.h>

#include <memory>
#include <type_traits>

#include "commands/args.hpp"
#include "db/pool.hpp"
#include "settings/general_settings.hpp"
#include "settings/provider_settings.hpp"
#include "settings/record_argument.hpp"
#include "state.hpp"

namespace mirevast::commands {

namespace {

constexpr int kOwner = 4;
constexpr std::string_view kRecordKey = "settings";

// S is deduced from the form and from the storage function alike, so pairing one section's form
// with another section's function does not compile.
template <typename S>
using Loader = std::expected<S, db::DbError> (*)(sqlite3*);
template <typename S>
using Storer = std::expected<void, db::DbError> (*)(sqlite3*, const S&);

Failure database_failure(const db::DbError& error) {
  return map_database_error(error.message);
}

Arg<db::Pool*> database_pool(const Call& call) {
  auto state = require_state(call);
  if (!state) {
    return std::unexpected(state.error());
  }
  // A state without a pool is dressed as a database error, so it is answered through the same
  // mapping as a failed query.
  if (!(*state)->pool) {
    return std::unexpected(database_failure(
        {db::DbErrorKind::engine, SQLITE_MISUSE, "no database pool in the application state"}));
  }
  return (*state)->pool.get();
}

// Runs one storage function on a connection borrowed for it; a database error becomes the
// shared database failure.
template <typename Work>
auto on_connection(const Call& call, Work work)
    -> Arg<typename std::invoke_result_t<Work, sqlite3*>::value_type> {
  // The connection is a local of this function and is let go on return, so the work must answer
  // plain values, nothing that still points into the database.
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
  // A store answers no value, so there is nothing to move out. The branch not taken is never
  // instantiated, which lets one template serve both loads and stores.
  if constexpr (std::is_void_v<typename decltype(result)::value_type>) {
    return {};
  } else {
    return std::move(*result);
  }
}

template <typename S>
Outcome get_section(const Call& call, const settings::RecordForm<S>& form, Loader<S> load) {
  auto section = on_connection(call, load);
  if (!section) {
    return std::unexpected(section.error());
  }
  return settings::record_json(form, *section);
}

// Reads the whole record before anything is written, then stores it; answers what was stored.
template <typename S>
Arg<S> save_section(const Call& call, const settings::RecordForm<S>& form, Storer<S> store) {
  // Read before a connection is borrowed, so a refused record never touches the pool.
  auto record = settings::read_record_argument(call, kRecordKey, form);
  if (!record) {
    return record;
  }
  // The lambda may hold the record by reference because on_connection runs it before returning.
  auto stored = on_connection(call, [&](sqlite3* db) { return store(db, *record); });
  if (!stored) {
    return std::unexpected(stored.error());
  }
  // This is the record as read from the argument; it is not loaded again from the database.
  return record;
}

Outcome get_general_settings(Call& call) {
  return get_section(call, settings::general_settings_form(), settings::load_general_settings);
}

Outcome save_general_settings(Call& call) {
  auto saved =
      save_section(call, settings::general_settings_form(), settings::store_general_settings);
  // A save that succeeded has been through require_state, which is why call.state is used below
  // without another test.
  if (!saved) {
    return std::unexpected(saved.error());
  }
  // Only once the section is stored, so a failed save leaves the close behaviour as it was.
  call.state->minimize_to_tray->store(saved->minimize_to_tray);
  return Json(nullptr);
}

Outcome get_provider_settings(Call& call) {
  return get_section(call, settings::provider_settings_form(), settings::load_provider_settings);
}

Outcome save_provider_settings(Call& call) {
  auto saved =
      save_section(call, settings::provider_settings_form(), settings::store_provider_settings);
  if (!saved) {
    return std::unexpected(saved.error());
  }
  return Json(nullptr);
}

}  // namespace

// All four run as tasks that keep the request's arguments, which the saves need for their record;
// none of them streams.
void register_settings_commands(CommandRegistry& registry) {
  registry.add({"get_general_settings", Kind::async, kOwner, false, get_general_settings});
  registry.add({"save_general_settings", Kind::async, kOwner, false, save_general_settings});
  registry.add({"get_provider_settings", Kind::async, kOwner, false, get_provider_settings});
  registry.add({"save_provider_settings", Kind::async, kOwner, false, save_provider_settings});
}

}  // namespace mirevast::commands
