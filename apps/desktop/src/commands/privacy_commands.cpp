/*
 * Counts the local rows that belong to no account and answers the sum, the single counts and a
 * fixed German explanation. The one handler borrows a pooled connection, has the rows counted on
 * it and builds the JSON; a failure to get either ends the call with a mapped database error.
 */
#include "commands/privacy_commands.hpp"

#include "commands/args.hpp"

#include "db/pool.hpp"
#include "db/table_ownership.hpp"
#include "state.hpp"

namespace mirevast::commands {

namespace {

constexpr int kOwner = 3;

// Four sentences of the settings page, joined as it has always shown them.
constexpr std::string_view kExplanationGap = "                       ";  // 23 blanks
constexpr std::string_view kExplanationPieces[] = {
    "Diese Einträge stammen aus der Zeit, bevor Mirevast festhielt, welchem Konto ein Eintrag "
    "gehört.",
    "Auf diesem Gerät waren mehrere Konten möglich, deshalb gehören sie vorerst niemandem: Sie "
    "bleiben",
    "gespeichert, werden aber keinem Konto angezeigt, exportiert oder gelöscht. Eine Übernahme "
    "ist noch",
    "nicht möglich, weil sich für diese Einträge nicht technisch belegen lässt, wem sie gehören.",
};

std::string explanation() {
  std::string text;
  for (std::string_view piece : kExplanationPieces) {
    // Only later pieces get the gap, so four pieces have three gaps (69 blanks) and the text
    // neither starts nor ends with one.
    if (!text.empty()) {
      text += kExplanationGap;
    }
    text += piece;
  }
  return text;
}

Outcome unattributed_data_status(Call& call) {
  auto state = require_state(call);
  if (!state) {
    return std::unexpected(state.error());
  }
  auto connection = (*state)->pool->acquire();
  if (!connection) {
    return std::unexpected(Failure(map_database_error(connection.error().message)));
  }
  auto counts = db::count_unattributed_rows(connection->get());
  if (!counts) {
    return std::unexpected(Failure(map_database_error(counts.error().message)));
  }
  std::int64_t total = 0;
  Json kinds = Json::array();
  for (const auto& count : *counts) {
    // The total is summed from the very entries that are sent: counts of 2 and 5 give 7, and no
    // entries give 0 with an empty array instead of null.
    total += count.count;
    kinds.push_back(Json{{"label", std::string(count.label)}, {"count", count.count}});
  }
  return Json{{"total", total},
              {"kinds", std::move(kinds)},
              {"canBeClaimed", false},
              {"explanation", explanation()}};
}

}  // namespace

void register_privacy_commands(CommandRegistry& registry) {
  registry.add({"unattributed_data_status", Kind::async, kOwner, false, unattributed_data_status});
}

}  // namespace mirevast::commands
