/*
 * Turns a trading error into the German message shown to the user. Most kinds have a fixed
 * sentence, and an unreadable file gets a German lead-in before the system's reason.
 */
#include "domains/trading/trading_error_commands.hpp"

namespace mirevast::trading {

commands::CommandError to_failure(const TradingError& error) {
  switch (error.kind) {
    case TradingError::Kind::invalid_mode:
      return commands::command_error("Ungültiger Modus (erlaubt: estimated, real).");
    case TradingError::Kind::invalid_timeframe:
      return commands::command_error("Ungültiger Zeitrahmen (erlaubt: 5m, 15m, 30m, 1h).");
    case TradingError::Kind::no_candles:
      return commands::command_error(
          "Keine Kursdaten für dieses Instrument/Zeitfenster vorhanden. Bitte zuerst importieren.");
    case TradingError::Kind::no_usable_range:
      return commands::command_error(
          "Alle vorhandenen Kerzen haben keine verwertbare Preisspanne.");
    case TradingError::Kind::file_unreadable:
      return commands::command_error("Datei konnte nicht gelesen werden: " + error.detail);
    // Both details are already complete German messages, so they are shown without a lead-in that
    // would repeat them.
    case TradingError::Kind::csv_refused:
    case TradingError::Kind::cloud:
      return commands::command_error(error.detail);
    case TradingError::Kind::empty_file:
      return commands::command_error("Die Datei enthält keine gültigen Kerzen.");
  }
  // Covers a kind outside the enumerators, so that every path returns a failure.
  return commands::command_error(error.detail);
}

}  // namespace mirevast::trading
