/*
 * Lets the agent open a program, a web address or a path by choosing one entry of the program list
 * and sending one request for it through run_app_request. The three arms differ in how they choose
 * the entry and what they build from it; open_with holds the common order of loading the list,
 * choosing, building, running and reporting. A failure at any of these steps becomes a failed
 * outcome with a text. Choosing works on names in lower case and never falls back to a second-best
 * program.
 */
#include "domains/app_control/app_control_tools.hpp"

#include <fmt/format.h>

#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "domains/app_control/guard/guarded_run.hpp"
#include "domains/app_control/programs/app_access_store.hpp"
#include "runtime/app_state.hpp"
#include "tools/argument_readers.hpp"

namespace mirevast::app_control {

using namespace tools;

namespace {

using app_control::AppAccessEntry;
using LookupKind = ProgramLookupError::Kind;

// Passed to resolve_program like a spoken name, so it has to equal the key of the file manager's
// entry.
constexpr std::string_view kFileManagerKey = "file_manager";
// Counted in bytes. A shorter candidate such as "vi" must equal the whole query, otherwise it
// would also be found inside a word like "device".
constexpr std::size_t kShortestContainedName = 3;

ProgramLookupError lookup_error(LookupKind kind, std::string name) {
  return ProgramLookupError{kind, {std::move(name)}};
}

// An entry keyed "custom.editor" can be found by its display name, by "custom.editor" and by
// "editor". The cut is at the first dot, so "a.b.c" gives "b.c".
std::vector<std::string> candidates_of(const AppAccessEntry& entry) {
  std::vector<std::string> candidates = {base::to_lower(entry.display_name),
                                         base::to_lower(entry.app_key)};
  if (const std::size_t dot = entry.app_key.find('.'); dot != std::string::npos) {
    candidates.push_back(base::to_lower(std::string_view(entry.app_key).substr(dot + 1)));
  }
  return candidates;
}

// Containment runs one way: "editor" is found in "the editor please", but the query "edit" does
// not find "editor".
bool candidate_matches(std::string_view candidate, std::string_view query) {
  return candidate == query || (candidate.size() >= kShortestContainedName &&
                                query.find(candidate) != std::string_view::npos);
}

// Any status other than allowed counts as not released.
bool released(const AppAccessEntry& entry) {
  return entry.status == app_control::AppStatus::allowed;
}

std::vector<std::string> display_names(const std::vector<const AppAccessEntry*>& entries) {
  std::vector<std::string> names;
  for (const AppAccessEntry* entry : entries) {
    names.push_back(entry->display_name);
  }
  return names;
}

// The pointers refer into the given list, so they hold only as long as that list lives unchanged.
std::vector<const AppAccessEntry*> installed_browsers(const std::vector<AppAccessEntry>& entries,
                                                      bool only_released) {
  std::vector<const AppAccessEntry*> browsers;
  for (const AppAccessEntry& entry : entries) {
    if (entry.kind == app_control::AppKind::browser && entry.installed &&
        (!only_released || released(entry))) {
      browsers.push_back(&entry);
    }
  }
  return browsers;
}

std::expected<std::vector<AppAccessEntry>, std::string> program_list(runtime::AppState& state) {
  // This test also covers run_for, which dereferences the pool without asking again; open_with
  // therefore loads the list first.
  if (!state.pool) {
    return std::unexpected(std::string("Datenbankfehler. Bitte versuche es erneut."));
  }
  // The connection is local to this function and is gone before run_for passes the pool on for the
  // guarded run.
  auto connection = state.pool->acquire();
  if (!connection) {
    return std::unexpected(connection.error().message);
  }
  auto entries = app_control::load_app_access(
      connection->get(), state.service<app_control::AppControlService>().programs());
  if (!entries) {
    return std::unexpected(entries.error().message);
  }
  return std::move(*entries);
}

std::expected<app_control::ActionReport, std::string> run_for(runtime::AppState& state,
                                                              const AppAccessEntry& entry,
                                                              const app_control::Request& request) {
  // Only the entry's key goes along, so the guarded run does not depend on the status read into
  // this copy of the list.
  auto report = app_control::run_app_request(
      *state.pool, state.service<app_control::AppControlService>(), entry.app_key, request);
  if (!report) {
    return std::unexpected(app_control::user_text(report.error()));
  }
  return std::move(*report);
}

// Every road here ends in an outcome; no error goes past it.
template <typename Chosen, typename Build>
ToolOutcome open_with(runtime::AppState& state, Chosen choose, Build build) {
  // choose takes the list and gives an entry or a lookup error; build takes the chosen entry and
  // gives an Opening. build is thus never reached for a program that was refused.
  const auto entries = program_list(state);
  if (!entries) {
    return failed_outcome(entries.error());
  }
  const auto entry = choose(*entries);
  if (!entry) {
    return failed_outcome(describe_lookup_error(entry.error()));
  }
  const auto [request, message, evidence] = build(*entry);
  const auto report = run_for(state, *entry, request);
  if (!report) {
    return failed_outcome(report.error());
  }
  // The report's detail is added after a successful run, so "verified" does not appear in a failed
  // outcome.
  Json verified = evidence;
  verified["verified"] = report->detail;
  return ok_outcome(message, std::move(verified));
}

// open_with unpacks this by position, so the order of the three members must stay request,
// message, evidence. The message is worded in advance but is used only when the run succeeds.
struct Opening {
  app_control::Request request;
  std::string message;
  Json evidence;
};

}  // namespace

std::string describe_lookup_error(const ProgramLookupError& error) {
  // An error without names still gives a sentence, with nothing between the quotation marks.
  const std::string first = error.names.empty() ? std::string() : error.names.front();
  switch (error.kind) {
    case LookupKind::not_listed:
      return fmt::format(
          "„{}“ steht nicht in der Programmliste dieses Geräts. Unter Einstellungen → "
          "Programmzugriff lässt es sich hinzufügen.",
          first);
    case LookupKind::not_released:
      return fmt::format(
          "„{}“ ist nicht freigegeben. Der Kunde erteilt die Freigabe unter Einstellungen → "
          "Programmzugriff; ohne sie wird kein Programm gestartet.",
          first);
    case LookupKind::not_installed:
      return fmt::format("„{}“ ist auf diesem Gerät nicht installiert.", first);
    // The one kind that needs the whole list of names; two candidates A and B are shown as "(A,
    // B)".
    case LookupKind::ambiguous:
      break;
  }
  return fmt::format(
      "Mehrere kommen in Frage ({}). Frage den Kunden, welches gemeint ist, und rufe das "
      "Werkzeug erneut mit dem Namen auf.",
      fmt::join(error.names, ", "));
}

std::expected<AppAccessEntry, ProgramLookupError> resolve_program(
    const std::vector<AppAccessEntry>& entries, std::string_view name) {
  // The query is lowered just as candidates_of lowers its texts, so the comparison ignores case on
  // both sides.
  const std::string query = base::to_lower(base::trim_white_space(name));
  // A blank name is refused at once and reported as not listed, with the text as it was given.
  if (query.empty()) {
    return std::unexpected(lookup_error(LookupKind::not_listed, std::string(name)));
  }
  const AppAccessEntry* best = nullptr;
  std::size_t best_length = 0;
  for (const AppAccessEntry& entry : entries) {
    // The longest match wins over the whole list, whatever its order. For "file editor pro", the
    // candidate "file editor" with 11 bytes beats "editor" with 6. At equal length the earlier
    // entry stays, because the comparison is strict.
    for (const std::string& candidate : candidates_of(entry)) {
      if (candidate_matches(candidate, query) &&
          (best == nullptr || candidate.size() > best_length)) {
        best = &entry;
        best_length = candidate.size();
      }
    }
  }
  if (best == nullptr) {
    return std::unexpected(lookup_error(LookupKind::not_listed, std::string(name)));
  }
  // These checks apply to the winner alone. If the best match is not installed, the call fails
  // even when a shorter match is installed and released, so the customer never gets a different
  // program than the one named.
  if (!best->installed) {
    return std::unexpected(lookup_error(LookupKind::not_installed, best->display_name));
  }
  if (!released(*best)) {
    return std::unexpected(lookup_error(LookupKind::not_released, best->display_name));
  }
  return *best;
}

std::expected<AppAccessEntry, ProgramLookupError> resolve_browser(
    const std::vector<AppAccessEntry>& entries, const std::optional<std::string>& browser) {
  // A browser given as blank text counts as not given and falls through to the automatic choice.
  if (browser) {
    const std::string trimmed(base::trim_white_space(*browser));
    if (!trimmed.empty()) {
      auto chosen = resolve_program(entries, trimmed);
      // A usable program of another kind is reported as not listed. Errors from resolve_program,
      // such as not released, pass through unchanged.
      if (chosen && chosen->kind != app_control::AppKind::browser) {
        return std::unexpected(lookup_error(LookupKind::not_listed, trimmed));
      }
      return chosen;
    }
  }
  // Without a name, the choice is made only when exactly one browser is both installed and
  // released; with two or more the customer is asked.
  const auto usable = installed_browsers(entries, true);
  if (usable.size() == 1) {
    return *usable.front();
  }
  if (usable.size() > 1) {
    return std::unexpected(ProgramLookupError{LookupKind::ambiguous, display_names(usable)});
  }
  // Reached only when no installed browser is released, so whatever is found here lacks the
  // release. One gives not released under its name, and two or more give the ambiguous question.
  const auto present = installed_browsers(entries, false);
  if (present.size() == 1) {
    return std::unexpected(lookup_error(LookupKind::not_released, present.front()->display_name));
  }
  if (present.size() > 1) {
    return std::unexpected(ProgramLookupError{LookupKind::ambiguous, display_names(present)});
  }
  // No browser is installed, so the general word stands in for a display name in the text.
  return std::unexpected(lookup_error(LookupKind::not_installed, "Browser"));
}

ArmResult open_program_arm(const ArmInput& input) {
  const std::string program(base::trim_white_space(argument_text(input.call.arguments, "program")));
  // The name goes through resolve_program before anything runs, so a program that is missing or
  // not released ends in a lookup text.
  return open_with(
      input.state, [&](const auto& entries) { return resolve_program(entries, program); },
      [](const AppAccessEntry& entry) {
        return Opening{app_control::Launch{}, fmt::format("{} ist offen.", entry.display_name),
                       Json{{"program", entry.display_name}, {"app_key", entry.app_key}}};
      });
}

ArmResult open_website_arm(const ArmInput& input) {
  const std::string url(base::trim_white_space(argument_text(input.call.arguments, "url")));
  const auto browser = optional_argument_text(input.call.arguments, "browser");
  // The chosen browser, not a system default, receives the address: the request runs under that
  // entry's key.
  return open_with(
      input.state, [&](const auto& entries) { return resolve_browser(entries, browser); },
      [&](const AppAccessEntry& entry) {
        // page_load_checked is fixed at false because this arm reports the handover of the address
        // and does not look at the page.
        return Opening{app_control::OpenPath{url},
                       fmt::format("{} hat {} erhalten.", entry.display_name, url),
                       Json{{"url", url},
                            {"browser", entry.display_name},
                            {"app_key", entry.app_key},
                            {"page_load_checked", false}}};
      });
}

ArmResult open_path_arm(const ArmInput& input) {
  const std::string path(base::trim_white_space(argument_text(input.call.arguments, "path")));
  // No longer candidate can beat the file manager, since a match must equal this key or be
  // contained in it. The entry must be installed and released like any other, or the path is not
  // opened.
  return open_with(
      input.state, [](const auto& entries) { return resolve_program(entries, kFileManagerKey); },
      [&](const AppAccessEntry& entry) {
        return Opening{app_control::OpenPath{path}, fmt::format("„{}“ ist geöffnet.", path),
                       Json{{"path", path}, {"app_key", entry.app_key}}};
      });
}

namespace {

// The three openings wait for the customer: the program, address or path can come
// from text the model read (a document, a web page) rather than from the customer.
constexpr ToolSpec kOpenProgramTool = catalogue_entry(
    {"open_program", RiskTier::medium, "appControl"},
    {"app_control_launch", "",
     "app_control_focus app_control_list app_control_catalog_paths app_control_test"},
    {"Startet ein installiertes Programm oder holt sein Fenster nach vorn.",
     "Das Programm ist installiert und freigegeben.",
     "Ein Prozess mit dem erwarteten Startziel, oder ein benannter Grund."},
    R"json({"type":"object","properties":{"program":{"type":"string","minLength":1}},"required":["program"],"additionalProperties":false})json");
// The schema requires the address but not the browser, which matches the optional argument that
// resolve_browser accepts.
constexpr ToolSpec kOpenWebsiteTool =
    catalogue_entry({"open_website", RiskTier::medium, "appControl"},
                    {"app_control_open_path", "", "app_control_browsers app_control_web_search"},
                    {"Öffnet eine Adresse im bevorzugten oder ausdrücklich genannten Browser.",
                     "Eine vollständige HTTP(S)-Adresse. Ein bloßer Name wird zuerst geklärt.",
                     "Der Browser läuft und hat die Adresse erhalten. Ob die Seite geladen "
                     "hat, ist ein eigener Nachweis und wird getrennt gemeldet."},
                    R"json({
  "type": "object",
  "properties": {
    "url": {"type": "string", "pattern": "^https?://"},
    "browser": {"type": "string"}
  },
  "required": ["url"],
  "additionalProperties": false
})json");
constexpr ToolSpec kOpenPathTool = catalogue_entry(
    {"open_path", RiskTier::medium, "appControl"}, {"app_control_open_path"},
    {"Öffnet eine Datei oder einen Ordner mit dem dafür vorgesehenen Programm.",
     "Der Pfad existiert.", "Das zugehörige Programm wurde gestartet."},
    R"json({"type":"object","properties":{"path":{"type":"string","minLength":1}},"required":["path"],"additionalProperties":false})json");

// Pairs a tool's description with the arm that runs it; a new opening needs both parts in one row.
constexpr Tool kAppControlTools[] = {
    {kOpenProgramTool, {.arm = open_program_arm}},
    {kOpenWebsiteTool, {.arm = open_website_arm}},
    {kOpenPathTool, {.arm = open_path_arm}},
};

}  // namespace

// The table is a constant at namespace scope, so it outlives the call and the registry may refer
// to it.
void register_app_control_tools(ToolRegistry& registry) {
  registry.add("programs", Place::device, kAppControlTools);
}

}  // namespace mirevast::app_control
