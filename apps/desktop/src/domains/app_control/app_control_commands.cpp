/*
 * Answers the front end's app-control requests by turning a call's JSON arguments into typed
 * values and running one store function on them. A handler reads its arguments before it asks for
 * a database connection, so a malformed call is refused without touching the database. Failures
 * leave early through MIREVAST_TRY. The handlers that change or list programs share answer_list,
 * which gives the work a connection and the program lookup and returns the resulting list as JSON.
 * The registration at the end binds command names to handlers and also pulls in the action
 * commands, so one call registers both groups.
 */
#include "domains/app_control/app_control_commands.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/with_connection.hpp"
#include "domains/app_control/app_audit.hpp"
#include "domains/app_control/app_control_action_commands.hpp"
#include "domains/app_control/app_control_error_commands.hpp"
#include "domains/app_control/app_control_service.hpp"
#include "domains/app_control/programs/app_access_store.hpp"
#include "domains/app_control/programs/catalog.hpp"
#include "domains/app_control/programs/decisions.hpp"
#include "domains/app_control/shell_reach.hpp"
#include "domains/audit/audit_log.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::app_control {

namespace {

constexpr auto kOwner = commands::Subsystem::app_control;

// Used when the call names no limit; audit_command still clamps it like a given one.
constexpr std::int64_t kDefaultAuditRows = 100;

// A call without a state yields a null lookup, which goes on to the store functions as it is.
platform::ProgramLookup* program_lookup(const commands::Call& call) {
  return call.state == nullptr ? nullptr : call.state->service<AppControlService>().programs();
}

// One database connection for the whole command; the list in its JSON form.
template <typename Work>
commands::Outcome answer_list(commands::Call& call, Work work) {
  // The lookup is fetched once outside the connection, and the work receives both, so a handler's
  // lambda needs to capture just its own arguments.
  platform::ProgramLookup* lookup = program_lookup(call);
  MIREVAST_TRY(const auto entries,
               commands::with_connection(call, [&](sqlite3* db) { return work(db, lookup); }));
  return app_access_list_json(entries);
}

// An empty array passes, because all_of holds for an empty range, so a decision may carry no
// capabilities at all. A list such as ["a", 1] fails as a whole.
bool is_text_list(const Json& value) {
  return value.is_array() &&
         std::ranges::all_of(value, [](const Json& element) { return element.is_string(); });
}

std::optional<AppDecisionInput> decision_of(const Json& key, const Json& allow,
                                            const Json& capabilities) {
  // The types are tested before the conversions below, so get runs on values that already have the
  // matching JSON type.
  if (!key.is_string() || !allow.is_boolean() || !is_text_list(capabilities)) {
    return std::nullopt;
  }
  return AppDecisionInput{key.get<std::string>(), allow.get<bool>(),
                          capabilities.get<std::vector<std::string>>()};
}

// The object's writeFolders, a list of texts, when it names them.
bool with_write_folders(const Json& input, std::optional<AppDecisionInput>& decision) {
  // Returning true for an empty decision is not an approval: decision_input still refuses it
  // afterwards. Without the key, write_folders stays as decision_of left it.
  if (!decision || !input.contains("writeFolders")) {
    return true;
  }
  // A present key must hold a list, so null is refused here and not treated as absent.
  if (!is_text_list(input["writeFolders"])) {
    return false;
  }
  decision->write_folders = input["writeFolders"].get<std::vector<std::string>>();
  return true;
}

// An object with appKey, allow and capabilities (and for a shell its writeFolders), or the three
// in an array in that order.
commands::Arg<AppDecisionInput> decision_input(const commands::Call& call) {
  // The array form has no place for write folders: three elements are read by position, and an
  // array of two or four ends in the refusal.
  MIREVAST_TRY(const Json input, commands::required_value(call, "input"));
  std::optional<AppDecisionInput> decision;
  // The keys are checked first because indexing a const JSON object with a missing key is not
  // allowed.
  if (input.is_object() && input.contains("appKey") && input.contains("allow") &&
      input.contains("capabilities")) {
    decision = decision_of(input["appKey"], input["allow"], input["capabilities"]);
    if (!with_write_folders(input, decision)) {
      // Dropping the decision sends bad write folders to the same malformed refusal as a bad key,
      // so no half-read input gets through.
      decision.reset();
    }
  } else if (input.is_array() && input.size() == 3) {
    decision = decision_of(input[0], input[1], input[2]);
  }
  if (!decision) {
    return std::unexpected(commands::Failure::text(
        commands::argument_refusal("input", commands::ArgFault::malformed)));
  }
  return std::move(*decision);
}

commands::Outcome list_command(commands::Call& call) {
  return answer_list(call, [](sqlite3* db, platform::ProgramLookup* lookup) {
    return from_db(load_app_access(db, lookup));
  });
}

commands::Outcome needs_onboarding_command(commands::Call& call) {
  platform::ProgramLookup* lookup = program_lookup(call);
  // The nested lambda returns from_db's result, so a database error takes the app-control form
  // before it leaves the connection helper.
  MIREVAST_TRY(const bool needed, commands::with_connection(call, [&](sqlite3* db) {
                 return from_db(needs_onboarding(db, lookup));
               }));
  return Json(needed);
}

commands::Outcome catalog_paths_command(commands::Call& call) {
  MIREVAST_TRY(const std::string key, commands::required_text(call, "appKey"));
  return Json(catalog_paths(key));
}

// Where a released shell of this run writes, with the folders named for it.
std::optional<ShellPlaces> shell_places_of(const commands::Call& call,
                                           std::vector<std::string> named) {
  // Without a state there is no data folder or program folder to work from. decide_command hands
  // the empty value on, while shell_folders_command answers with two empty lists.
  if (call.state == nullptr) {
    return std::nullopt;
  }
  return shell_places(call.state->data_dir,
                      call.state->service<AppControlService>().program_folder(), std::move(named));
}

commands::Outcome decide_command(commands::Call& call) {
  MIREVAST_TRY(const AppDecisionInput input, decision_input(call));
  // No stored folders are passed in here; the folders of this decision travel in
  // input.write_folders.
  const auto places = shell_places_of(call, {});
  return answer_list(call, [&](sqlite3* db, platform::ProgramLookup* lookup) {
    return decide_program(db, lookup, input, places);
  });
}

// The folders a shell writes: the standard ones and those the user named, for the release dialog.
commands::Outcome shell_folders_command(commands::Call& call) {
  MIREVAST_TRY(const std::string key, commands::required_text(call, "appKey"));
  // The named folders are loaded before the places are built, because shell_places_of takes the
  // list over by move.
  MIREVAST_TRY(auto named, commands::with_connection(call, [&](sqlite3* db) {
                 return from_db(load_named_folders(db, key));
               }));
  const auto places = shell_places_of(call, std::move(named));
  if (!places) {
    // The answer keeps the same two keys as the full one, so its reader needs no special case.
    return Json{{"standard", Json::array()}, {"named", Json::array()}};
  }
  return Json{{"standard", standard_write_folders(*places)},
              {"named", held_named_folders(*places)}};
}

commands::Outcome reset_command(commands::Call& call) {
  MIREVAST_TRY(const std::string key, commands::required_text(call, "appKey"));
  return answer_list(call, [&](sqlite3* db, platform::ProgramLookup* lookup) {
    return reset_program(db, lookup, key);
  });
}

commands::Outcome add_custom_command(commands::Call& call) {
  // The name is read before the path, so a call lacking both is refused for displayName.
  MIREVAST_TRY(const std::string name, commands::required_text(call, "displayName"));
  MIREVAST_TRY(const std::string path, commands::required_text(call, "executablePath"));
  return answer_list(call, [&](sqlite3* db, platform::ProgramLookup* lookup) {
    return add_custom_program(db, lookup, name, path);
  });
}

commands::Outcome remove_command(commands::Call& call) {
  MIREVAST_TRY(const std::string key, commands::required_text(call, "appKey"));
  return answer_list(call, [&](sqlite3* db, platform::ProgramLookup* lookup) {
    return remove_program(db, lookup, key);
  });
}

// The newest rows of the device's log, bounded before the app-control rows are picked out.
commands::Outcome audit_command(commands::Call& call) {
  MIREVAST_TRY(const auto limit, commands::optional_int(call, "limit"));
  // A missing limit gives 100 rows, 0 or -5 gives 1, and a limit above kMostListedEntries is cut
  // to that bound.
  const std::int64_t rows =
      std::clamp<std::int64_t>(limit.value_or(kDefaultAuditRows), 1, audit::kMostListedEntries);
  MIREVAST_TRY(const auto entries, commands::with_connection(call, [&](sqlite3* db) {
                 return audit::list_audit_logs(db, audit::kDeviceScope, rows);
               }));
  Json answer = Json::array();
  // The limit counts rows read, not rows returned: with a limit of 50 and 3 app-control rows among
  // them, the answer holds 3. It can be empty.
  for (const audit::AuditLogEntry& entry : entries) {
    if (entry.entity_type == kAppAccessEntity) {
      answer.push_back(audit::audit_log_entry_json(entry));
    }
  }
  return answer;
}

commands::Outcome browsers_command(commands::Call& call) {
  // The return type is spelled out because the early error return and the plain list at the end
  // have different types, which a lambda could not deduce.
  return answer_list(call, [](sqlite3* db, platform::ProgramLookup* lookup) -> ProgramList {
    MIREVAST_TRY(auto entries, from_db(load_app_access(db, lookup)));
    // The release status plays no part here, so an installed browser that is not released stays in
    // the list.
    std::erase_if(entries, [](const AppAccessEntry& entry) {
      return entry.kind != AppKind::browser || !entry.installed;
    });
    return entries;
  });
}

}  // namespace

void register_app_control_commands(commands::CommandRegistry& registry) {
  const std::pair<const char*, commands::Handler> handlers[] = {
      {"app_control_list", list_command},
      {"app_control_needs_onboarding", needs_onboarding_command},
      {"app_control_decide", decide_command},
      {"app_control_reset", reset_command},
      {"app_control_add_custom", add_custom_command},
      {"app_control_remove", remove_command},
      {"app_control_audit", audit_command},
      {"app_control_browsers", browsers_command},
      {"app_control_shell_folders", shell_folders_command},
  };
  for (const auto& [name, handler] : handlers) {
    registry.add({name, commands::Kind::async, kOwner, false, handler});
  }
  // Registered apart from the loop because it is synchronous and belongs to the core subsystem;
  // its handler opens no connection.
  registry.add({"app_control_catalog_paths", commands::Kind::sync, commands::Subsystem::core, false,
                catalog_paths_command});
  register_app_control_action_commands(registry);
}

}  // namespace mirevast::app_control
