/*
 * Builds the domain's error from its own refusals or from a failure further down, and turns it
 * into text for two readers. describe() puts "goals: " before the cause's own description, or
 * before the database text, for the log. user_text() has sentences for the refusals but an empty
 * string for the account, cloud and database kinds, so to_failure() has to handle those three
 * before it falls back to user_text().
 */
#include "domains/goals/goals_error.hpp"

#include "base/echoed_value.hpp"

#include <fmt/format.h>

namespace mirevast::goals {

GoalsError goals_error(GoalsError::Kind kind, std::string detail) {
  return {kind, std::move(detail)};
}

GoalsError goals_error(const db::DbError& error) {
  return {GoalsError::Kind::database, error.message};
}

GoalsError goals_error(account::AccountError error) {
  return {GoalsError::Kind::account, {}, std::move(error)};
}

GoalsError goals_error(cloud::CloudError error) {
  return {GoalsError::Kind::cloud, {}, std::nullopt, std::move(error)};
}

std::string describe(const GoalsError& error) {
  // The causes are found by their presence and not by the kind, so an error of kind account or
  // cloud needs its cause set, as the overloads above do; without it the text would end after
  // "goals: ".
  if (error.account_cause) {
    return "goals: " + account::describe(*error.account_cause);
  }
  if (error.cloud_cause) {
    return "goals: " + cloud::describe(*error.cloud_cause);
  }
  if (error.kind == GoalsError::Kind::database) {
    return "goals: database: " + error.detail;
  }
  return "goals: " + user_text(error);
}

std::string user_text(const GoalsError& error) {
  using Kind = GoalsError::Kind;
  switch (error.kind) {
    case Kind::target_not_positive:
      return "Der Zielwert muss größer als null sein.";
    case Kind::invalid_date:
      return fmt::format("Kein gültiges Datum: {}", base::echoed_value(error.detail));
    case Kind::period_reversed:
      return "Das Ende des Zeitraums liegt vor dem Beginn.";
    case Kind::progress_negative:
      return "Ein Fortschritt kann nicht negativ sein.";
    case Kind::unknown_goal:
      return "Dieses Ziel gibt es hier nicht.";
    case Kind::title_blank:
      return "Der Titel darf nicht leer sein.";
    case Kind::cloud_target_not_positive:
      return "Der Zielwert muss größer als null sein — nichts wurde geändert.";
    case Kind::nothing_to_change:
      return "Was soll sich an dem Ziel ändern?";
    case Kind::value_too_large:
      return "Dieser Wert ist zu groß für ein Ziel.";
    case Kind::name_blank:
      return "Der Name darf nicht leer sein.";
    case Kind::unconfirmed:
      return fmt::format("„{}“ erfordert eine ausdrückliche Bestätigung (Risikostufe: {}).",
                         kDeleteGoalAction, error.detail);
    // Named one by one without a default, so a compiler that checks enum switches can point out a
    // new kind that has no text yet.
    case Kind::account:
    case Kind::cloud:
    case Kind::database:
      break;
  }
  return {};
}

}  // namespace mirevast::goals
