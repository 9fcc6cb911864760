/*
 * Maps each kind of NewsError to the failure shown to the user. Most texts are built here;
 * database and credential store failures go to the shared helpers in commands.
 */
#include "domains/news/news_error_commands.hpp"

#include "commands/to_failure.hpp"

namespace mirevast::news {

commands::CommandError to_failure(const NewsError& error) {
  switch (error.kind) {
    case NewsError::Kind::no_provider_chosen:
      return commands::command_error("Kein Anbieter ausgewählt.");
    case NewsError::Kind::not_connected:
      return commands::command_error("Kein Nachrichtenanbieter verbunden.");
    case NewsError::Kind::not_implemented:
      return commands::command_error("Anbieter „" + error.detail +
                                     "“ ist noch nicht angebunden — aktuell ist nur Finnhub "
                                     "implementiert.");
    case NewsError::Kind::no_api_key:
      return commands::command_error("Kein API-Key für diesen Anbieter hinterlegt.");
    case NewsError::Kind::invalid_date:
      return commands::command_error("Ungültiges Datumsformat (erwartet YYYY-MM-DD).");
    // The detail is already a German sentence and only gets a prefix: a timeout reads
    // "Netzwerkfehler: Zeitüberschreitung bei der Verbindung zu Finnhub."
    case NewsError::Kind::network:
      return commands::command_error("Netzwerkfehler: " + error.detail);
    case NewsError::Kind::provider:
      return commands::command_error("Der Nachrichtenanbieter meldet einen Fehler: " +
                                     error.detail);
    case NewsError::Kind::database:
      return commands::database_failure(error.detail);
    // The one kind that uses `store`. Code that builds a key_store error must set it, or the
    // default platform_failure decides the text.
    case NewsError::Kind::key_store:
      return commands::credential_failure(error.store, error.detail);
  }
  return commands::command_error(error.detail);
}

}  // namespace mirevast::news
